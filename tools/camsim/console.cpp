#include "tools/camsim/console.h"

#include <iomanip>
#include <iterator>
#include <sstream>

#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

using Words = std::vector<std::string>;

constexpr int kUsageWidth = 34;

Words WordsOf(const std::string& line) {
  std::istringstream input(line);
  return {std::istream_iterator<std::string>(input), {}};
}

size_t Number(const std::string& word) {
  const int number = ToInt(word).value_or(-1);
  if (number < 0) throw std::invalid_argument("not a number: " + word);
  return number;
}

void AwaitListeners(CCameraSimulator& camera, size_t count) {
  if (!camera.WaitForListeners(count)) throw std::runtime_error("timed out");
}

}  // namespace

struct CConsole::SCommand {
  std::string usage;  // the name, and a word for each argument
  std::string purpose;
  void (*run)(CConsole&, const Words&);
};

const std::vector<CConsole::SCommand>& CConsole::Commands() {
  static const std::vector<SCommand> kCommands = {
      {"raise dry-contact|motion INPUT", "starts an alarm and keeps repeating it; inputs count from 0",
       [](CConsole& self, const Words& words) { self.SetAlarm(words[1], words[2], true); }},
      {"clear dry-contact|motion INPUT", "ends it",
       [](CConsole& self, const Words& words) { self.SetAlarm(words[1], words[2], false); }},
      {"listeners COUNT", "waits until that many listen to the alert stream",
       [](CConsole& self, const Words& words) { AwaitListeners(self.m_camera, Number(words[1])); }},
      {"set KEY VALUE", "changes a setting, such as /Streaming/channels/101/Audio/enabled",
       [](CConsole& self, const Words& words) { self.m_camera.Documents().SetValue(words[1], words[2]); }},
      {"stall", "leaves requests unanswered", [](CConsole& self, const Words&) { self.m_camera.Stall(); }},
      {"hang-up", "closes the connection of each request",
       [](CConsole& self, const Words&) { self.m_camera.HangUp(); }},
      {"garbage", "answers what isn't XML", [](CConsole& self, const Words&) { self.m_camera.AnswerGarbage(); }},
      {"recover", "ends those three faults", [](CConsole& self, const Words&) { self.m_camera.Recover(); }},
      {"drop", "closes the alert and RTSP streams that are running",
       [](CConsole& self, const Words&) { self.m_camera.HangUpStreams(); }},
      {"garble", "writes garbage into them", [](CConsole& self, const Words&) { self.m_camera.GarbleStreams(); }},
      {"down", "drops all connections and refuses new ones",
       [](CConsole& self, const Words&) { self.m_camera.GoDown(); }},
      {"up", "comes back on the same ports", [](CConsole& self, const Words&) { self.m_camera.ComeBack(); }},
  };
  return kCommands;
}

std::string CConsole::Help() {
  std::ostringstream help;
  for (const SCommand& command : Commands()) {
    help << "  " << std::left << std::setw(kUsageWidth) << command.usage << command.purpose << '\n';
  }
  return help.str();
}

std::string CConsole::Run(const std::string& line) {
  const Words words = WordsOf(line);
  for (const SCommand& command : Commands()) {
    const Words usage = WordsOf(command.usage);
    if (words.empty() || words.front() != usage.front()) continue;
    if (words.size() != usage.size()) return "error usage: " + command.usage;
    try {
      command.run(*this, words);
      return "ok";
    } catch (const std::exception& failure) {
      return std::string("error ") + failure.what();
    }
  }
  return "error unknown command";
}

void CConsole::RepeatAlarms() { m_camera.SendAlerts({m_raised.begin(), m_raised.end()}); }

void CConsole::SetAlarm(const std::string& kind, const std::string& input, bool active) {
  const bool motion = kind == "motion";
  if (!motion && kind != "dry-contact") throw std::invalid_argument("no such alarm: " + kind);
  const std::vector<int> ids = m_camera.Documents().Ids(motion ? "/Video/inputs/channels" : "/IO/inputs");
  if (Number(input) >= ids.size()) throw std::invalid_argument("no such input: " + input);

  const int id = ids[Number(input)];
  motion ? m_camera.SetMotion(id, active) : m_camera.SetDryContact(id, active);
  const std::string alert = (motion ? MotionAlert : IoAlert)(id, "active");
  if (active) {
    m_raised.insert(alert);
  } else {
    m_raised.erase(alert);
  }
}

}  // namespace plenvar::camsim
