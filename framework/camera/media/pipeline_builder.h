#pragma once

// What the four media pipelines (video and audio, over RTSP and HTTP) have in common. Each is one bin, "srcbin":
//
//   RTSP:  source ~ time stamper - depayloader - parser - "src"
//   HTTP:  source - time stamper - demultiplexer ~ parser - "src"
//
// A "~" is linked when the stream starts and its pad appears. A builder lives for one build, on the thread that asks.

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/services/gst_holders.h"
#include "framework/services/log.h"
#include "platform/handlerapi/contexts.h"
#include "platform/handlerapi/stream_controller.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace device_handler;

enum class Transport { Rtsp, Http };

// One of the four, with the texts of the failures of its common steps.
struct SPipelineKind {
  const char* name;
  Transport transport;
  ErrorOrigin origin;  // of an element that can't be made
  ErrorOrigin busOrigin;
  const char* noPipeline;
  const char* noBin;
  const char* noTimeStamper;
  const char* noSource;
  const char* noGhostPad = "ghost pad for parse element could not be created.";
};

// A step that fails throws its CError, and all that was made goes with the builder.
class CPipelineBuilder {
 public:
  // Makes the pipeline, the bin, the time stamper and the source.
  CPipelineBuilder(const SPipelineKind& kind, const std::string& url);

  // Borrowed, like the elements that `Add` returns: the pipeline owns them.
  GstElement* Source() const { return m_source; }
  GstElement* TimeStamper() const { return m_timeStamper; }

  // Each takes over a new element, and fails with the text when there is none.
  GstElement* Add(const gst::ref_gptr<GstElement>& element, const char* failure);
  GstElement* Add(GstElement* element, const char* failure);
  GstElement* Add(const char* factory, const char* name, const char* failure);
  // Adds the demultiplexer of an HTTP pipeline, and links the source to it.
  GstElement* AddDemultiplexer();

  gst::ref_gptr<GstPad> PadOf(GstElement* element, const char* name, const char* failure) const;
  static void Link(std::initializer_list<GstElement*> chain);

  // Gives the bin the output of its last element, and returns the controller for the host.
  std::unique_ptr<IStreamController> Finish(GstElement* last);

 private:
  void Require(bool made, const char* failure) const;

  const SPipelineKind& m_kind;
  gst::ref_gptr<GstPipeline> m_pipeline;
  gst::ref_gptr<GstBin> m_bin;
  GstElement* m_timeStamper = nullptr;
  GstElement* m_source = nullptr;
};

// Runs a build. A CError that it throws goes to the device's log and becomes the result.
template <typename Build>
CError ReportingFailure(IDeviceContext& device, Build build) {
  try {
    return build();
  } catch (const CError& failure) {
    device.log(kLogError, "%s", failure.what());
    return failure;
  }
}

// Connects a "pad-added" handler. The connection ends with `target`, which stays alive during a call.
template <typename Target>
void OnPadAdded(GstElement* element, void (*handler)(GstElement*, GstPad*, Target*), Target* target) {
  g_signal_connect_object(element, "pad-added", G_CALLBACK(handler), target, GConnectFlags{});
}

// For those handlers, on streaming threads.
gst::ref_gptr<GstPad> SinkPadOf(GstElement* element);
// Takes the caps over.
std::string CapsText(GstCaps* caps);
// Replaces the caps of a demultiplexer's pad, which only repeat the media type that the camera gave its parts.
void ReplaceCaps(GstPad* pad, const char* caps);
void LinkDemultiplexerPad(GstPad* pad, GstPad* sink, brisq_utility::SCallSite site = {});

}  // namespace plenvar::brisq_camera_base::v1_0
