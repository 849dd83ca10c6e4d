/*
 * Answers requests for a device's documents and commands. A request is first matched against the
 * command table by method and path; a match runs its handler and reports the outcome as a status
 * document. Otherwise the path is looked up among the documents, to be read by GET or written by
 * PUT. Both routes share the same documents, so a preset stored by a command can afterwards be
 * read like any other document.
 */
#include "tools/camsim/resources.h"

#include <algorithm>
#include <set>

#include "tools/camsim/element.h"
#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

const SStatus kMalformed{kStatusMalformed, "Malformed document"};
const SStatus kBadContent{kStatusBadContent, "Invalid content"};

constexpr int kFastestEncoderSpeed = 7;

// What a handler gets to work with. It holds references, so it is valid only during the call; the
// body stays empty for commands that take no document.
struct SCall {
  CDocuments& documents;
  const SRequest& request;
  SElement body;

  // What "goto" or "start" at the end of the path acts on.
  std::string Subject() const { return std::filesystem::path(request.Path()).parent_path(); }
};

SStatus Accept(const SCall&) { return {}; }

SStatus ResetToDefaults(const SCall& call) {
  // The mode must be present, but its value isn't looked at.
  if (!call.body.Child("mode")) return kBadContent;
  call.documents.RestoreDefaults();
  return {};
}

SStatus Move(const SCall& call) {
  const std::vector<SElement>& speeds = call.body.children;
  const auto isNumber = [](const SElement& speed) { return ToInt(speed.text).has_value(); };
  // The check for an empty list is needed because all_of is true for one. Nothing is stored: a
  // move is only checked.
  return !speeds.empty() && std::all_of(speeds.begin(), speeds.end(), isNumber) ? SStatus() : kBadContent;
}

SStatus StorePreset(const SCall& call) {
  const SElement* id = call.body.Child("id");
  // The ID in the body must match the last step of the path. The slash keeps ID 2 from matching
  // ".../presets/12".
  if (!id || !call.request.Path().ends_with("/" + id->text)) return kBadContent;
  call.documents.Set(call.request.Path(), ToXml(call.body));
  return {};
}

SStatus StorePattern(const SCall& call) {
  // For ".../patterns/3/recordstop" this creates the document ".../patterns/3", which is what
  // RunStored looks for when that pattern is started.
  call.documents.Set(call.Subject(), ToXml({"Pattern"}));
  return {};
}

SStatus RunStored(const SCall& call) {
  return call.documents.Get(call.Subject()) ? SStatus() : SStatus{kStatusNotAllowed, "Nothing is stored there"};
}

SStatus ClearStored(const SCall& call) {
  call.documents.Remove(call.request.Path());
  return {};
}

SStatus ControlEncoder(const SCall& call) {
  static const std::set<std::string> kWords = {"PAN_LEFT",    "PAN_RIGHT",  "TILT_UP",     "TILT_DOWN",  "ZOOM_IN",
                                               "ZOOM_OUT",    "UP_LEFT",    "UP_RIGHT",    "DOWN_LEFT",  "DOWN_RIGHT",
                                               "IRIS_OPEN",   "IRIS_CLOSE", "FOCUS_NEAR",  "FOCUS_FAR",  "SET_PRESET",
                                               "GOTO_PRESET", "CLE_PRESET", "MEM_PATTERN", "RUN_PATTERN"};
  const std::string& target = call.request.target;
  std::map<std::string, std::string> query;
  // "?command=PAN_LEFT&speed=3" gives two entries. Without a "?", find returns npos, and adding 1
  // wraps to 0, so the whole target is taken as one pair. That leaves no command, which is refused
  // below.
  for (const std::string& pair : Split(target.substr(target.find('?') + 1), '&')) {
    query[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
  }
  // A missing speed counts as 1, but one that isn't a number becomes 0 and is refused.
  const int speed = query.contains("speed") ? ToInt(query["speed"]).value_or(0) : 1;
  return kWords.contains(query["command"]) && speed >= 1 && speed <= kFastestEncoderSpeed ? SStatus() : kBadContent;
}

struct SCommand {
  std::string method;
  std::string path;      // each "#" is a number from 1
  std::string channels;  // the list that must hold the first of them
  std::string root;      // of the document that it takes
  SStatus (*run)(const SCall&);
};

constexpr char kDomeChannels[] = "/PTZCtrl/channels";
constexpr char kVideoInputs[] = "/Video/inputs/channels";

// A row that names a channel list needs a "#" in its path, because the first number is looked up
// in that list. An empty root means that the request's body is ignored.
const SCommand kCommands[] = {
    {"PUT", "/System/reboot", "", "", Accept},
    {"PUT", "/System/factoryDefault", "", "factoryDefault", ResetToDefaults},
    {"PUT", "/ISAPI/System/Video/inputs/channels/#/iris", kVideoInputs, "IrisData", Move},
    {"PUT", "/ISAPI/System/Video/inputs/channels/#/focus", kVideoInputs, "FocusData", Move},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/continuous", kDomeChannels, "PTZData", Move},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/presets/#", kDomeChannels, "PTZPreset", StorePreset},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/presets/#/goto", kDomeChannels, "", RunStored},
    {"DELETE", "/ISAPI/PTZCtrl/channels/#/presets/#", kDomeChannels, "", ClearStored},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/patterns/#/recordstart", kDomeChannels, "", Accept},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/patterns/#/recordstop", kDomeChannels, "", StorePattern},
    {"PUT", "/ISAPI/PTZCtrl/channels/#/patterns/#/start", kDomeChannels, "", RunStored},
    {"DELETE", "/ISAPI/PTZCtrl/channels/#/patterns/#", kDomeChannels, "", ClearStored},
    {"PUT", "/PTZ/channels/#/PTZControl", "/PTZ/channels", "", ControlEncoder},
};

// Null when the request is no command, or names a channel that the device lacks.
const SCommand* FindCommand(const CDocuments& documents, const SRequest& request) {
  std::string pattern;
  std::vector<int> numbers;
  for (const std::string& step : Split(request.Path().erase(0, 1), '/')) {
    const int number = ToInt(step).value_or(0);
    if (number > 0) numbers.push_back(number);
    pattern += number > 0 ? "/#" : "/" + step;
  }
  for (const SCommand& command : kCommands) {
    if (command.method != request.method || command.path != pattern) continue;
    if (command.channels.empty()) return &command;
    const std::vector<int> ids = documents.Ids(command.channels);
    if (std::find(ids.begin(), ids.end(), numbers.at(0)) != ids.end()) return &command;
  }
  return nullptr;
}

// Tells two failures apart: a body that can't be parsed is malformed, while one that parses but
// has the wrong root is bad content. Handlers that take a document can therefore rely on its root
// name.
SStatus Run(const SCommand& command, CDocuments& documents, const SRequest& request) {
  if (command.root.empty()) return command.run({documents, request, {}});
  const boost::optional<SElement> body = ParseXml(request.body);
  if (!body) return kMalformed;
  return body->name == command.root ? command.run({documents, request, *body}) : kBadContent;
}

}  // namespace

SReply ServeResource(CDocuments& documents, const SRequest& request) {
  if (const SCommand* command = FindCommand(documents, request)) {
    return StatusReply(request, Run(*command, documents, request));
  }

  // The lookup comes before the check of the method, so an unknown path gets "not found" whatever
  // the method is. This is also where a command for a channel that the device lacks ends up.
  const boost::optional<std::string> document = documents.Get(request.Path());
  if (!document) return SReply::Status(kHttpNotFound, "No such resource");
  if (request.method == "GET") return SReply::Ok(*document, kXmlType);
  if (request.method != "PUT") return SReply::Status(kHttpMethodNotAllowed, "Method not allowed");

  const boost::optional<SElement> body = ParseXml(request.body);
  // From here on, failures are reported inside the status document, not as an HTTP error.
  return StatusReply(request, body ? documents.Write(request.Path(), *body) : kMalformed);
}

}  // namespace plenvar::camsim
