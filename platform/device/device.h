#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class PlatformKind { Linux, Android };
enum class SleepTimeout { SystemDefault, Never };

std::string_view ToString(PlatformKind kind);

/// Facts about the device and the installed application. Any thread. The host sets what only it can know, before it
/// starts the first frame; nothing is read from the environment.
namespace Device {

struct Paths {
    /// The read-only files packed with the application: a folder, or one inside an archive ("game.apk!/assets").
    std::string packed;
    /// The installed application itself.
    std::string data;
    /// The only folder that is written to. It need not exist yet.
    std::string persistent;
};

/// Once for the process: a second call throws, and so does one without a persistent folder.
void SetPaths(Paths paths);
/// Without a closing "/". Empty until set.
const std::string& packedPath();
const std::string& dataPath();
/// Throws until set, so that nothing is ever written below "/" instead.
const std::string& persistentPath();

/// 32 hex digits, drawn at random on first use and kept in the persistent folder. When that cannot be read or written
/// a warning is logged, and the id holds for this run only.
const std::string& uniqueId();
const std::string& model();
/// Such as "Linux 6.1.0 aarch64".
const std::string& operatingSystem();

/// At first, what the program was built for. Code asks these instead of testing for a platform when it is compiled,
/// so that every road can be taken on every machine.
PlatformKind platformKind();
bool isMobile();
void SetPlatform(PlatformKind kind, bool isMobile);

std::string_view engineVersion();
/// The name under which the application is installed. Empty until set.
std::string applicationId();
/// The engine's until set.
std::string applicationVersion();
void SetApplication(std::string id, std::string version);

/// A wish, which whoever owns the screen carries out.
SleepTimeout sleepTimeout();
void setSleepTimeout(SleepTimeout timeout);

}  // namespace Device
}  // namespace platform
