// "pv_g711parse" and "pv_g726parse". Both codecs have a constant bit rate and no framing, so parsing is completing the
// caps and working out each buffer's time from its size.

#include "platform/gst/filter.h"

namespace plenvar::gst {
namespace {

constexpr int kSampleRate = 8000;
constexpr int kBitsPerByte = 8;
constexpr char kBitRateProperty[] = "default-bitrate";

// The field's value, after `fallback` has taken the place of one that is missing or not positive.
int CompleteField(GstStructure& fields, const char* name, int fallback) {
  int value = 0;
  if (gst_structure_get_int(&fields, name, &value) && value > 0) return value;
  gst_structure_set(&fields, name, G_TYPE_INT, fallback, nullptr);
  return fallback;
}

class CAudioParse : public CFilter {
 public:
  using CFilter::CFilter;

  GstFlowReturn OnBuffer(GstBuffer* buffer) override {
    if (m_bitRate == 0) {
      gst_buffer_unref(buffer);
      return GST_FLOW_NOT_NEGOTIATED;
    }
    buffer = gst_buffer_make_writable(buffer);  // shares the samples
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_IS_VALID(m_next) ? m_next : Now();
    const guint64 bits = gst_buffer_get_size(buffer) * kBitsPerByte;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(bits, GST_SECOND, m_bitRate);
    m_next = GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer);
    return CFilter::OnBuffer(buffer);
  }

 protected:
  // Completes the fields that both codecs have, and returns the samples per second of all channels together.
  static guint64 CompleteSampling(GstStructure& fields) {
    const guint64 rate = CompleteField(fields, "rate", kSampleRate);
    return rate * CompleteField(fields, "channels", 1);
  }

  guint64 m_bitRate = 0;

 private:
  GstClockTime m_next = GST_CLOCK_TIME_NONE;
};

class CG711Parse : public CAudioParse {
 public:
  using CAudioParse::CAudioParse;

 private:
  void CompleteCaps(GstStructure& fields) override { m_bitRate = CompleteSampling(fields) * kBitsPerByte; }
};

class CG726Parse : public CAudioParse {
 public:
  using CAudioParse::CAudioParse;

 private:
  void CompleteCaps(GstStructure& fields) override {
    CompleteSampling(fields);
    gst_structure_set(&fields, "layout", G_TYPE_STRING, "g726", nullptr);
    const int bitRate = CompleteField(fields, "bitrate", DefaultBitRate());
    CompleteField(fields, "block_align", bitRate / kSampleRate);  // the bytes that eight samples fill
    m_bitRate = bitRate;
  }

  // The property, unless the codec has no such bit rate.
  int DefaultBitRate() const {
    constexpr int kUsualBitRate = 32000;
    guint wanted = 0;
    g_object_get(m_element, kBitRateProperty, &wanted, nullptr);
    for (const int bitRate : {16000, 24000, 32000, 40000}) {
      if (wanted == static_cast<guint>(bitRate)) return bitRate;
    }
    return kUsualBitRate;
  }
};

GParamSpec* MakeBitRateProperty(GParamFlags flags) {
  return g_param_spec_uint(kBitRateProperty, "Default bit rate", "Bits per second of a stream whose caps name none", 0,
                           G_MAXUINT, 0, flags);
}

}  // namespace

const SFilterKind kG711Parse{"pv_g711parse", "Gives G.711 audio times and full caps", "audio/x-alaw; audio/x-mulaw",
                             nullptr, MakeFilter<CG711Parse>};
const SFilterKind kG726Parse{"pv_g726parse", "Gives G.726 audio times and full caps", "audio/x-adpcm",
                             MakeBitRateProperty, MakeFilter<CG726Parse>};

}  // namespace plenvar::gst
