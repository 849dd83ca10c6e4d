// "pv_jpegparse": puts the size of the pictures into the caps. Depayloader and demultiplexer deliver whole pictures,
// so only their headers are read.

#include <array>
#include <cstddef>

#include <boost/endian/buffers.hpp>
#include <boost/optional.hpp>

#include "platform/gst/filter.h"

namespace plenvar::gst {
namespace {

constexpr guint8 kMarkerStart = 0xFF;
constexpr guint8 kStartOfScan = 0xDA;
constexpr std::array<guint8, 2> kStartOfImage{kMarkerStart, 0xD8};

struct SSize {
  int width;
  int height;

  bool operator==(const SSize&) const = default;
};

// The start of a segment, as a frame header has it.
struct SSegment {
  guint8 start;
  guint8 marker;
  boost::endian::big_uint16_buf_t length;  // of the segment without the two bytes above
  guint8 precision;
  boost::endian::big_uint16_buf_t height;
  boost::endian::big_uint16_buf_t width;
};

// Three markers in the range of the frame headers stand for other things.
bool IsFrameHeader(guint8 marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Reads by extracting, since mapping a buffer of several pieces would copy all of it.
boost::optional<SSize> PictureSize(GstBuffer* picture) {
  const gsize size = gst_buffer_get_size(picture);
  if (size < sizeof(SSegment) || gst_buffer_memcmp(picture, 0, kStartOfImage.data(), kStartOfImage.size()) != 0) {
    return boost::none;
  }
  for (gsize offset = kStartOfImage.size(); offset + sizeof(SSegment) <= size;) {
    SSegment segment{};
    gst_buffer_extract(picture, offset, &segment, sizeof segment);
    if (segment.start != kMarkerStart || segment.marker == kStartOfScan) break;
    if (IsFrameHeader(segment.marker)) return SSize{segment.width.value(), segment.height.value()};
    const bool isPadding = segment.marker == kMarkerStart;
    offset += isPadding ? 1 : offsetof(SSegment, length) + segment.length.value();
  }
  return boost::none;
}

bool FollowsCaps(GstEvent* event) {
  const GstEventType type = GST_EVENT_TYPE(event);
  return (gst_event_type_get_flags(type) & GST_EVENT_TYPE_STICKY) && type > GST_EVENT_CAPS && type != GST_EVENT_EOS;
}

class CJpegParse : public CFilter {
 public:
  using CFilter::CFilter;

  // The caps must wait for a picture, and the events that follow them wait too. The sink pad keeps them meanwhile.
  bool OnEvent(GstEvent* event) override {
    const bool isCaps = GST_EVENT_TYPE(event) == GST_EVENT_CAPS;
    if (isCaps) m_size.reset();
    if (m_size || !(isCaps || FollowsCaps(event))) return CFilter::OnEvent(event);
    gst_event_unref(event);
    return true;
  }

  GstFlowReturn OnBuffer(GstBuffer* buffer) override {
    const auto size = PictureSize(buffer);
    if (!size) {
      GST_WARNING_OBJECT(m_element, "dropping a buffer that is no JPEG picture");
      gst_buffer_unref(buffer);
      return GST_FLOW_OK;
    }
    if (size != m_size) Announce(*size);
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) {
      buffer = gst_buffer_make_writable(buffer);  // shares the picture
      GST_BUFFER_PTS(buffer) = Now();
    }
    return CFilter::OnBuffer(buffer);
  }

 private:
  void Announce(SSize size) {
    const bool eventsWait = !m_size;
    m_size = size;
    g_autoptr(GstCaps) caps = gst_pad_get_current_caps(m_sinkPad);
    if (!caps) caps = gst_pad_get_pad_template_caps(m_sinkPad);
    CFilter::OnEvent(gst_event_new_caps(caps));
    if (eventsWait) gst_pad_sticky_events_foreach(m_sinkPad, PassOn, m_srcPad);
  }

  static gboolean PassOn(GstPad*, GstEvent** event, gpointer srcPad) {
    if (FollowsCaps(*event)) gst_pad_push_event(GST_PAD(srcPad), gst_event_ref(*event));
    return TRUE;
  }

  void CompleteCaps(GstStructure& fields) override {
    gst_structure_set(&fields, "parsed", G_TYPE_BOOLEAN, TRUE, "width", G_TYPE_INT, m_size->width, "height", G_TYPE_INT,
                      m_size->height, nullptr);
    if (!gst_structure_has_field(&fields, "framerate")) {
      gst_structure_set(&fields, "framerate", GST_TYPE_FRACTION, 0, 1, nullptr);  // variable
    }
  }

  boost::optional<SSize> m_size;  // as announced
};

}  // namespace

const SFilterKind kJpegParse{"pv_jpegparse", "Gives JPEG pictures times and full caps", "image/jpeg", nullptr,
                             MakeFilter<CJpegParse>};

}  // namespace plenvar::gst
