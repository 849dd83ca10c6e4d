#include "framework/camera/media/pipeline_builder.h"

#include <algorithm>
#include <filesystem>

#include <boost/algorithm/string/predicate.hpp>
#include <gio/gio.h>

#include "framework/services/gst_context.h"
#include "framework/services/tls_settings.h"
#include "framework/services/url_text.h"
#include "platform/gst/elements.h"
#include "platform/handlerimpl/simple_stream_controller.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using gst::ref_gptr;

// Makes an HTTP source trust whom the camera's requests trust. False when the certificates can't be loaded.
bool ApplyTlsSettings(GstElement* source, const std::string& url) {
  if (!brisq_http_utility::MustVerifyCertificate(brisq_utility::HostOf(url))) {
    g_object_set(source, "ssl-strict", FALSE, nullptr);
    return true;
  }
  const auto file = brisq_http_utility::TrustedCertificatesFile();
  if (!file) return true;

  const std::filesystem::path path = std::filesystem::absolute(*file);  // GIO takes no other
  const auto trusted = ref_gptr<GTlsDatabase>::xfer(g_tls_file_database_new(path.c_str(), nullptr));
  g_object_set(source, "tls-database", trusted.get(), nullptr);
  return static_cast<bool>(trusted);
}

}  // namespace

CPipelineBuilder::CPipelineBuilder(const SPipelineKind& kind, const std::string& url) : m_kind(kind) {
  brisq_gstcontext::CGstContext::Get();
  m_pipeline = ref_gptr<GstPipeline>::xfer(gst_pipeline_new(kind.name));
  Require(m_pipeline.get(), kind.noPipeline);
  m_bin = ref_gptr<GstBin>::xfer(gst_bin_new("srcbin"));
  Require(m_bin.get(), kind.noBin);

  m_timeStamper = Add("pv_timeeventgen", "time_event_gen_filter", kind.noTimeStamper);
  g_object_set(m_timeStamper, "event_subtype", "reception_time", nullptr);

  const bool overHttp = kind.transport == Transport::Http;
  m_source = Add(overHttp ? gst::CreateHttpSource("source") : gst::CreateRtspSource("source"), kind.noSource);
  g_object_set(m_source, "location", url.c_str(), nullptr);
  if (overHttp && boost::istarts_with(url, "https:")) Require(ApplyTlsSettings(m_source, url), kind.noSource);
}

GstElement* CPipelineBuilder::Add(const ref_gptr<GstElement>& element, const char* failure) {
  Require(element && gst_bin_add(m_bin.get(), element.get()), failure);
  return element.get();
}

GstElement* CPipelineBuilder::Add(GstElement* element, const char* failure) {
  return Add(ref_gptr<GstElement>::xfer(element), failure);
}

GstElement* CPipelineBuilder::Add(const char* factory, const char* name, const char* failure) {
  return Add(gst_element_factory_make(factory, name), failure);
}

GstElement* CPipelineBuilder::AddDemultiplexer() {
  GstElement* demultiplexer = Add("multipartdemux", "demux", "demux element could not be created.");
  Link({m_source, m_timeStamper, demultiplexer});
  return demultiplexer;
}

ref_gptr<GstPad> CPipelineBuilder::PadOf(GstElement* element, const char* name, const char* failure) const {
  auto pad = ref_gptr<GstPad>::xfer(gst_element_get_static_pad(element, name));
  Require(pad.get(), failure);
  return pad;
}

void CPipelineBuilder::Link(std::initializer_list<GstElement*> chain) {
  const auto failsToLink = [](GstElement* from, GstElement* to) { return !gst_element_link(from, to); };
  if (std::adjacent_find(chain.begin(), chain.end(), failsToLink) != chain.end()) {
    throw CError(kFailed, kFromUnspecified, "error encountered linking pipeline elements.");
  }
}

std::unique_ptr<IStreamController> CPipelineBuilder::Finish(GstElement* last) {
  const auto output = PadOf(last, "src", "source pad for parse element could not be created.");
  const auto ghostPad = ref_gptr<GstPad>::xfer(gst_ghost_pad_new("src", output.get()));
  Require(ghostPad.get(), m_kind.noGhostPad);
  gst_bin_add(m_pipeline.get<GstBin>(), m_bin.get<GstElement>());
  gst_element_add_pad(m_bin.get<GstElement>(), ghostPad.get());

  const auto bus = ref_gptr<GstBus>::xfer(gst_pipeline_get_bus(m_pipeline.get()));
  if (!bus) throw CError(kFailed, m_kind.busOrigin, "bus could not be created.");
  return std::make_unique<handler_impl::CSimpleStreamController>(m_pipeline.get(), bus.get(), ghostPad.get());
}

void CPipelineBuilder::Require(bool made, const char* failure) const {
  if (!made) throw CError(kFailed, m_kind.origin, failure);
}

ref_gptr<GstPad> SinkPadOf(GstElement* element) {
  return ref_gptr<GstPad>::xfer(gst_element_get_static_pad(element, "sink"));
}

std::string CapsText(GstCaps* caps) {
  const auto owner = ref_gptr<GstCaps>::xfer(caps);
  g_autofree gchar* text = gst_caps_to_string(owner.get());
  return text;
}

void ReplaceCaps(GstPad* pad, const char* caps) {
  gst_pad_push_event(pad, gst_event_new_caps(ref_gptr<GstCaps>::xfer(gst_caps_from_string(caps)).get()));
}

void LinkDemultiplexerPad(GstPad* pad, GstPad* sink, brisq_utility::SCallSite site) {
  if (GST_PAD_LINK_FAILED(gst_pad_link(pad, sink))) {
    gst_debug_log(GST_CAT_DEFAULT, GST_LEVEL_ERROR, "brisqCamera", site.operation, site.line, nullptr,
                  "brisq handler: link pad failed!");
  }
}

}  // namespace plenvar::brisq_camera_base::v1_0
