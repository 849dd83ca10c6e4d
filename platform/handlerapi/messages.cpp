#include "platform/handlerapi/messages.h"

#include <gst/gst.h>

namespace plenvar::device_handler::inline v1_0 {
namespace {

constexpr char kNoLongerValid[] = "plenvar/no-longer-valid";

}  // namespace

CMessageBase::~CMessageBase() { gst_message_unref(m_message); }

GstMessage* CMessageBase::refMessage() const { return gst_message_ref(m_message); }

CNoLongerValidMessage::CNoLongerValidMessage(GstObject* source, std::uint64_t time)
    : CMessageBase(
          gst_message_new_element(source, gst_structure_new(kNoLongerValid, "time", G_TYPE_UINT64, time, nullptr))) {}

bool CNoLongerValidMessage::Matches(GstMessage* message) { return gst_message_has_name(message, kNoLongerValid); }

}  // namespace plenvar::device_handler::v1_0
