#include "tools/camsim/documents.h"

#include <algorithm>

#include <boost/thread/lock_guard.hpp>

#include "tools/camsim/element.h"
#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

namespace fs = std::filesystem;

constexpr char kCapabilities[] = "/capabilities";

using Settings = std::map<std::string, SElement*>;

bool IsList(const SElement& element) { return element.name.ends_with("List"); }

// A child's step in a path or key.
std::string Step(const SElement& parent, const SElement& child) {
  const SElement* id = IsList(parent) ? child.Child("id") : nullptr;
  return "/" + (id ? id->text : child.name);
}

// The elements without children, by key.
Settings SettingsOf(std::string path, SElement& element) {
  if (path.ends_with(kCapabilities)) path.erase(path.rfind('/'));
  Settings settings;
  for (SElement& child : element.children) {
    const std::string key = path + Step(element, child);
    if (child.children.empty()) settings.emplace(key, &child);
    settings.merge(SettingsOf(key, child));
  }
  return settings;
}

// The documents that may show a key, the most specific first.
std::vector<std::string> PathsShowing(const std::string& key) {
  std::vector<std::string> paths;
  for (fs::path path = fs::path(key).parent_path(); path.has_relative_path(); path = path.parent_path()) {
    paths.push_back(path);
    paths.push_back(path.string() + kCapabilities);
  }
  return paths;
}

SElement WithoutLimits(SElement element) {
  element.attributes.clear();
  for (SElement& child : element.children)
    child = WithoutLimits(std::move(child));
  return element;
}

bool Erase(SElement& parent, const std::string& name) {
  const size_t erased = std::erase_if(parent.children, [&](const SElement& child) { return child.name == name; });
  return erased != 0 || std::any_of(parent.children.begin(), parent.children.end(),
                                    [&](SElement& child) { return Erase(child, name); });
}

// The value as its limits name it: the options of a width are pairs of width and height.
std::string LimitedValue(const Settings& settings, const std::string& key) {
  const std::string& value = settings.at(key)->text;
  if (!key.ends_with("/videoResolutionWidth")) return value;
  const auto height = settings.find(key.substr(0, key.rfind('/')) + "/videoResolutionHeight");
  return height == settings.end() ? value : value + "*" + height->second->text;
}

bool WithinLimits(const std::string& value, const std::map<std::string, std::string>& limits) {
  if (limits.contains("opt")) {
    const std::vector<std::string> options = Split(limits.at("opt"), ',');
    return std::find(options.begin(), options.end(), value) != options.end();
  }
  if (!limits.contains("min") || !limits.contains("max")) return true;
  const boost::optional<int> number = ToInt(value);
  return number && number >= ToInt(limits.at("min")) && number <= ToInt(limits.at("max"));
}

}  // namespace

CDocuments::CDocuments(const fs::path& folder) {
  for (const fs::path& file : fs::recursive_directory_iterator(folder)) {
    if (file.extension() != ".xml") continue;
    Publish("/" + file.lexically_relative(folder).replace_extension().string(), LoadXml(file));
  }
  for (const int port : Ids("/IO/inputs")) {
    const std::string id = std::to_string(port);
    Set("/IO/inputs/" + id + "/status",
        ToXml({.name = "InputStatus", .children = {{"id", id}, {"ioState", "inactive"}}}));
  }
  m_defaults = m_documents;
}

void CDocuments::Publish(const std::string& path, const SElement& element) {
  Set(path, ToXml(WithoutLimits(element)));
  if (!IsList(element)) Set(path + kCapabilities, ToXml(element));
  if (!IsList(element) && element.name != "ImageChannel") return;
  for (const SElement& child : element.children) {
    if (!child.children.empty()) Publish(path + Step(element, child), child);
  }
}

boost::optional<std::string> CDocuments::Get(const std::string& path) const {
  const boost::lock_guard lock(m_mutex);
  const auto document = m_documents.find(path);
  if (document == m_documents.end()) return boost::none;
  return document->second;
}

void CDocuments::Set(const std::string& path, const std::string& text) {
  const boost::lock_guard lock(m_mutex);
  m_documents[path] = text;
}

void CDocuments::Remove(const std::string& path) {
  const boost::lock_guard lock(m_mutex);
  m_documents.erase(path);
}

void CDocuments::Replace(const std::string& path, const std::string& from, const std::string& to) {
  const boost::lock_guard lock(m_mutex);
  std::string text = Get(path).value_or("");
  const size_t position = text.find(from);
  if (position == std::string::npos) throw std::invalid_argument(path + " doesn't hold " + from);
  Set(path, text.replace(position, from.size(), to));
}

void CDocuments::RemoveElement(const std::string& path, const std::string& name) {
  const boost::lock_guard lock(m_mutex);
  boost::optional<SElement> root = Parsed(path);
  if (!root || !Erase(*root, name)) throw std::invalid_argument(path + " has no element " + name);
  Set(path, ToXml(*root));
}

std::string CDocuments::Value(const std::string& key) const {
  for (const std::string& path : PathsShowing(key)) {
    SElement root = Parsed(path).value_or(SElement());
    const Settings settings = SettingsOf(path, root);
    if (settings.contains(key)) return settings.at(key)->text;
  }
  return "";
}

void CDocuments::SetValue(const std::string& key, const std::string& value) {
  const boost::lock_guard lock(m_mutex);
  bool found = false;
  for (const std::string& path : PathsShowing(key)) {
    SElement root = Parsed(path).value_or(SElement());
    const Settings settings = SettingsOf(path, root);
    if (!settings.contains(key)) continue;
    settings.at(key)->text = value;
    Set(path, ToXml(root));
    found = true;
  }
  if (!found) throw std::invalid_argument("no setting " + key);
}

std::vector<int> CDocuments::Ids(const std::string& listPath) const {
  std::vector<int> ids;
  const SElement list = Parsed(listPath).value_or(SElement());
  for (const SElement& item : list.children) {
    const SElement* id = item.Child("id");
    if (const boost::optional<int> number = ToInt(id ? id->text : "")) ids.push_back(*number);
  }
  return ids;
}

SStatus CDocuments::Write(const std::string& path, const SElement& written) {
  const boost::lock_guard lock(m_mutex);
  SElement before = Parsed(path).value_or(SElement());
  if (IsList(before) || path.ends_with(kCapabilities)) return {kStatusNotAllowed, "Read-only resource"};
  if (written.name != before.name) return {kStatusBadContent, "Unexpected element " + written.name};

  SElement after = before;
  SElement changes = written;
  const Settings oldSettings = SettingsOf(path, before);
  const Settings newSettings = SettingsOf(path, after);
  for (const auto& [key, setting] : SettingsOf(path, changes)) {
    if (!newSettings.contains(key)) return {kStatusBadContent, "Unexpected element " + setting->name};
    if (setting->name == "id" && setting->text != oldSettings.at(key)->text) return {kStatusBadContent, "Wrong id"};
    newSettings.at(key)->text = setting->text;
  }

  // A value that stays as it is passes, so that a document can always be written back as it was read.
  SElement capabilities = Parsed(path + kCapabilities).value_or(SElement());
  for (const auto& [key, limits] : SettingsOf(path, capabilities)) {
    if (!newSettings.contains(key)) continue;
    const std::string value = LimitedValue(newSettings, key);
    if (value != LimitedValue(oldSettings, key) && !WithinLimits(value, limits->attributes)) {
      return {kStatusBadContent, "Invalid value of " + limits->name};
    }
  }

  for (const auto& [key, setting] : newSettings) {
    if (setting->text != oldSettings.at(key)->text) SetValue(key, setting->text);
  }
  return {};
}

void CDocuments::RestoreDefaults() {
  const boost::lock_guard lock(m_mutex);
  m_documents = m_defaults;
}

boost::optional<SElement> CDocuments::Parsed(const std::string& path) const {
  const boost::optional<std::string> text = Get(path);
  return text ? ParseXml(*text) : boost::none;
}

}  // namespace plenvar::camsim
