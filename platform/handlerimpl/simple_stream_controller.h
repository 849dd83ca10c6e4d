#pragma once

#include "platform/handlerapi/stream_controller.h"

namespace plenvar::handler_impl {

using namespace device_handler;

// A stream controller over a finished pipeline. The host owns it and calls it from one thread at a time; deleting it
// stops the pipeline.
class CSimpleStreamController : public virtual IStreamController {
 public:
  // Takes references of its own.
  CSimpleStreamController(GstPipeline* pipeline, GstBus* bus, GstPad* pad);
  ~CSimpleStreamController() override;
  CSimpleStreamController(const CSimpleStreamController&) = delete;
  CSimpleStreamController& operator=(const CSimpleStreamController&) = delete;

  GstPipeline* getPipeline() const override { return m_pipeline; }
  GstBus* getBus() const override { return m_bus; }
  GstPad* getPad() const override { return m_pad; }

  CError requestState(StreamState state) override;

  CAsyncOp getPingPeriod(COptional<CTimeDiff>& period, const CCallback& callback) override;
  CAsyncOp setPingPeriod(const COptional<CTimeDiff>& period, const CCallback& callback) override;

  TimestampSource getTimestampSource() const override { return m_timestampSource; }
  void setTimestampSource(TimestampSource source) override { m_timestampSource = source; }

 private:
  GstPipeline* const m_pipeline;
  GstBus* const m_bus;
  GstPad* const m_pad;
  COptional<CTimeDiff> m_pingPeriod;
  TimestampSource m_timestampSource = TimestampSource_None;
};

}  // namespace plenvar::handler_impl
