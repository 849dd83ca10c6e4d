// The input is what a device sends on its alert stream. It goes through the vendor's channel to handlers for the dry
// contacts and for motion, once whole and once in pieces, and both must report the same.

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

#include <gst/gst.h>

#include "framework/services/events/event_service.h"
#include "framework/services/events/state_handlers.h"
#include "tests/fuzz/fuzzing.h"
#include "vendor/talvo_event_connection.h"

namespace plenvar::fuzz {
namespace {

using namespace talvo_camera;

constexpr int kDryContacts = 3;  // one more than the device has
constexpr std::size_t kLongestPiece = 40;

using Transitions = std::vector<std::tuple<BrisqEventType, int, int>>;  // type, index and state

// Nothing activates the channel, so it has no timers running, and the loop never touches it.
Transitions Receive(CTalvoCamera& camera, std::string bytes, const std::function<std::size_t()>& pieceSize) {
  Transitions transitions;
  CTalvoEventConnection channel(CBrisqEventService::GetService(), {});
  const auto attach = [&](const boost::shared_ptr<CBrisqEventHandler>& handler) {
    handler->SetOutlet({.eventSink = [&transitions, id = handler->GetId()](GstEvent* event) {
      transitions.emplace_back(id.type, id.index, ReadHostEvent(event).value().state);
      gst_event_unref(event);
    }});
    channel.AddEventHandler(handler);
  };
  for (int input = 0; input < kDryContacts; ++input) {
    attach(boost::make_shared<CBrisqEventHandlerDc>(input, SBrisqEventDcProperties(),
                                                    std::bind_front(&CTalvoCamera::ParseEventDc, &camera)));
  }
  attach(boost::make_shared<CBrisqEventHandlerMotion>(0, 0, std::bind_front(&CTalvoCamera::ParseEventMotion, &camera)));

  channel.ChangeState(CBrisqEventConnection::ConnectionState_Requesting);
  for (std::size_t sent = 0; sent < bytes.size();) {
    const std::size_t size = std::min(pieceSize(), bytes.size() - sent);
    Require(channel.HttpWriteFunc(&bytes[sent], 1, size) == size, "the channel takes every byte");
    sent += size;
  }
  return transitions;
}

boost::shared_ptr<CTalvoCamera> Prepare() {
  g_setenv("GST_REGISTRY_DISABLE", "yes", /*overwrite=*/TRUE);  // events need no plug-ins
  gst_init(nullptr, nullptr);
  auto camera = HealthyCamera();
  const std::string alert =
      "<EventNotificationAlert><inputIOPortID>7</inputIOPortID><eventType>IO</eventType>"
      "<eventState>active</eventState></EventNotificationAlert>";
  Require(Receive(*camera, alert, [] { return 1; }) == Transitions{{Dry_Contact, 1, DryContactState_Active}},
          "an alert reaches its handler");
  return camera;
}

}  // namespace

void Fuzz(const std::string& input) {
  static const auto camera = Prepare();

  // The cuts follow from the input, so that a finding can be repeated.
  std::minstd_rand cuts(std::hash<std::string>()(input));
  Require(Receive(*camera, input, [&] { return input.size(); }) ==
              Receive(*camera, input, [&] { return 1 + cuts() % kLongestPiece; }),
          "the transitions don't depend on how the bytes are split");

  // The framework's own channel hands the parsers whatever has arrived, unassembled.
  CBrisqEventHandlerDc handler(0, {}, std::bind_front(&CTalvoCamera::ParseEventDc, camera.get()));
  handler.ParseEvent(input);
}

}  // namespace plenvar::fuzz
