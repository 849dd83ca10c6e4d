// The commands that identify a device, work on its properties and maintain it.

#include <map>
#include <sstream>
#include <utility>

#include "tools/dhctl/commands.h"

namespace plenvar::dhctl {
namespace {

// Prints nothing for an empty value, so a missing line means that the device didn't report the
// field.
template <typename T>
void PrintField(const std::string& name, const COptional<T>& value) {
  if (value) Print(name + '=' + MakePropValue(*value).str());
}

// Takes the words from `word` up to `end`, so each command skips its own fixed words first. No
// words give an empty list.
CVector<CParameter> ReadParameters(Words::const_iterator word, Words::const_iterator end) {
  CVector<CParameter> parameters;
  for (; word != end; ++word) {
    // Splits at the first equals sign, so a value may contain more of them: "a=b=c" is parameter a
    // with value "b=c". "a=" gives an empty value.
    const std::size_t equals = word->find('=');
    if (equals == std::string::npos) throw CUsageError("expected PARAM=VALUE: " + *word);
    parameters.push_back({word->substr(0, equals), word->substr(equals + 1)});
  }
  return parameters;
}

}  // namespace

void TestCredentials(CSession& session, const Words& /*arguments*/) {
  const host::SDevice& device = session.Device();
  Perform([&](const CCallback& done) {
    session.Handler().testAuthentication(device.address.c_str(), device.authentication, done);
  });
  Print("ok");
}

void Identify(CSession& session, const Words& /*arguments*/) {
  const host::SDevice& device = session.Device();
  COptional<CDeviceId> id;
  Perform([&](const CCallback& done) {
    session.Handler().queryDevice(device.address.c_str(), device.authentication, id, done);
  });
  // The query can finish without an error and still find nothing, so the id is checked before the
  // controller is used and before anything is printed.
  if (!id) {
    throw CError(kNoAnswer, kFromUnspecified, "no device was identified at " + device.address + "; auth may tell why");
  }

  SDiscoveryInfo info;
  Perform([&](const CCallback& done) { session.Controller().getDiscoveryInfoBrief(info, done); });
  Print("family=" + id->family.str());
  Print("serial=" + id->serial.str());
  PrintField("model", info.model);
  PrintField("oem", info.oemShortName);
  PrintField("mac", info.macAddress);
  PrintField("firmware", info.firmware);
  PrintField("name", info.deviceName);
  PrintField("cameras", info.cameraCount);
  PrintField("audio_inputs", info.audioInputCount);
}

void GetProperty(CSession& session, const Words& arguments) {
  // The word count in the command table guarantees arguments[0], the property's name. Parameters
  // start after it.
  const CVector<CParameter> parameters = ReadParameters(arguments.begin() + 1, arguments.end());
  const CPropertyResponse response = host::ReadProperty(session.Controller(), arguments[0], parameters);
  // Comes before the output, so that a failed read prints no partial line.
  Check(response.getError());

  std::ostringstream line;
  line << response.getName() << '=';
  const char* separator = "";
  for (const CString& value : response.getValues()) {
    // The first value gets an empty separator and later ones a comma, as in "NAME=1,2,3". A
    // property without values prints as "NAME=".
    line << std::exchange(separator, ",") << value;
  }
  if (!std::holds_alternative<CEmptyRange>(response.getRange())) {
    // The cast selects the output operator of the range part of the response.
    line << "\trange=" << static_cast<const CRanged&>(response);
  }
  Print(line.str());
}

void SetProperty(CSession& session, const Words& arguments) {
  // Here the name and the value come first, so parameters start at the third word. The value is
  // passed on as text.
  const CVector<CParameter> parameters = ReadParameters(arguments.begin() + 2, arguments.end());
  Check(host::WriteProperty(session.Controller(), arguments[0], arguments[1], parameters));
  Print("ok");
}

void InitializeInput(CSession& session, const Words& arguments) {
  const std::map<std::string, InputClass> classes = {
      {"video", InputClass_Video}, {"audio", InputClass_Audio}, {"event", InputClass_Event}};
  // Checked before the device is asked for anything. It also ensures that the at() below finds its
  // entry.
  if (!classes.contains(arguments[0])) throw CUsageError("expected video, audio or event: " + arguments[0]);
  const int input = ToNumber(arguments[1]);
  Perform([&](const CCallback& done) { session.Controller().initializeInput(classes.at(arguments[0]), input, done); });
  Print("ok");
}

void Reboot(CSession& session, const Words& /*arguments*/) {
  Perform([&](const CCallback& done) { session.Controller().rebootDevice(/*force=*/false, done); });
  Print("ok");
}

void FactoryReset(CSession& session, const Words& /*arguments*/) {
  // There is no prompt: the command resets the device as soon as it runs.
  Perform([&](const CCallback& done) { session.Controller().resetToFactoryDefaults(done); });
  Print("ok");
}

}  // namespace plenvar::dhctl
