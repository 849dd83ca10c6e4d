/*
 * Checks what a host meets when it loads the built plug-in through dlopen: repeated loading, the
 * exported symbols and the error for a bad model list. The test program must not link the
 * framework itself, or its symbols would be found without the plug-in. Lookups through a library
 * also reach its dependencies, so the export checks compare the file that defines each symbol and
 * not just whether it is found.
 */
#include <filesystem>
#include <string>

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"

namespace plenvar::test {
namespace {

using testing::ThrowsMessage;

// The file that defines a symbol, since a lookup also searches the dependencies of the file that it is given.
std::string FileOf(const void* symbol) {
  // dladdr tells which loaded file an address lies in. A null or unknown address gives "", which
  // matches no expected file.
  Dl_info info{};
  return symbol && dladdr(symbol, &info) ? std::filesystem::path(info.dli_fname).filename().string() : "";
}

TEST(PluginLoading, LoadsUnloadsAndLoadsAgain) {
  ASSERT_EQ(dlsym(RTLD_DEFAULT, "CreateDeviceHandler"), nullptr) << "these tests must not link the framework";
  CHostedCamera camera;
  // Each round ends by unloading, so the second and third load again in a process that has already
  // used the plug-in.
  for (int round = 0; round < 3; ++round) {
    const CLoadedPlugin plugin;
    EXPECT_THAT(host::ReadProperty(*plugin.Open(camera), "UnitModelName").getValues(),
                testing::ElementsAre("CBX-F210"));
  }
}

TEST(PluginLoading, EachFileExportsItsEntriesAndIdentification) {
  const auto expectText = [](const std::string& file, const char* name) {
    const host::CPlugin library(BuildPath("lib/" + file));
    void* const symbol = library.FindSymbol(name);
    ASSERT_EQ(FileOf(symbol), file) << name;
    // The symbol is a variable of type const char*, so its address has to be dereferenced once to
    // reach the text.
    EXPECT_STRNE(*static_cast<const char**>(symbol), "") << name;
  };
  const host::CPlugin plugin(PluginPath());

  EXPECT_EQ(FileOf(plugin.FindSymbol("CreateDeviceHandler")), "libbrisq-3.0.so");
  // The C++ mangled name of getLibVersion(), as dlsym knows no other.
  auto* const getLibVersion = reinterpret_cast<const char* (*)()>(plugin.FindSymbol("_Z13getLibVersionv"));
  ASSERT_NE(getLibVersion, nullptr);
  EXPECT_STREQ(getLibVersion(), "3.0.0");
  expectText("libbrisq-3.0.so", "Library_Version");

  expectText("CorvelBasicX.dh", "Handler_Build_Date");
  expectText("CorvelBasicX.dh", "Handler_Build_Id");
  for (const char* name : {"Kq_Version_Number", "Kq_Version_String", "Kq_Engineer", "Kq_Buildmachine", "Kq_Buildstring",
                           "Kq_Buildtime", "IdentBuildType", "IdentBuildVer", "IdentDirName"}) {
    expectText("libbrisq-3.0.so", name);
    expectText("libtalvo-3.0.so", name);
  }
}

TEST(PluginLoading, AMissingOrUnreadableModelListIsNamed) {
  const CTempDirectory data;
  const std::string message = "xml parse file error: " + (data.Path() / "brisq_model_list.xml").string();
  const auto load = [&] { CLoadedPlugin plugin(data.Path()); };

  // A missing file and one that does not parse give the same message, with the full path in it.
  EXPECT_THAT(load, ThrowsMessage<std::exception>(message));
  data.Write("brisq_model_list.xml", "no markup");
  EXPECT_THAT(load, ThrowsMessage<std::exception>(message));
}

}  // namespace
}  // namespace plenvar::test
