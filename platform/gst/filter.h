#pragma once

// The frame of our own elements: one sink pad, one source pad, at most one property. Private to this library.

#include <memory>

#include <gst/gst.h>

namespace plenvar::gst {

// What an element does to one run of its stream. The element makes a new one each time it starts, which is when the
// property is read, and calls it on the streaming thread. Every operation takes over the buffer or event it is given;
// by default all is passed on.
class CFilter {
 public:
  explicit CFilter(GstElement* element);
  virtual ~CFilter() = default;
  CFilter(const CFilter&) = delete;
  CFilter& operator=(const CFilter&) = delete;

  virtual GstFlowReturn OnBuffer(GstBuffer* buffer);
  virtual bool OnEvent(GstEvent* event);

 protected:
  // Changes the fields of the caps that arrive, before they are passed on.
  virtual void CompleteCaps(GstStructure& /*fields*/) {}

  // The running time now, for a buffer that came without a time.
  GstClockTime Now() const;

  GstElement* const m_element;
  GstPad* const m_sinkPad;
  GstPad* const m_srcPad;
};

struct SFilterKind {
  const char* factoryName;
  const char* description;
  const char* caps;  // of both pads; null for any, which its neighbours then negotiate through it
  GParamSpec* (*makeProperty)(GParamFlags flags);  // may be null
  std::unique_ptr<CFilter> (*makeFilter)(GstElement* element);
};

template <typename Filter>
std::unique_ptr<CFilter> MakeFilter(GstElement* element) {
  return std::make_unique<Filter>(element);
}

// Makes the element known by its factory name. Once for each kind.
void RegisterFilter(const SFilterKind& kind);

extern const SFilterKind kTimeEventGen;
extern const SFilterKind kJpegParse;
extern const SFilterKind kG711Parse;
extern const SFilterKind kG726Parse;
extern const SFilterKind kCapsSetter;

}  // namespace plenvar::gst
