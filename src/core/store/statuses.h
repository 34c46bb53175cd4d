#pragma once
#include <QLatin1String>

// The status texts the stores announce, written nowhere else. Their spellings ("Fectching")
// are the system's own: screens and the backend's logs know them as they stand.
namespace Status {
inline constexpr QLatin1String None("None");
inline constexpr QLatin1String Fetching("Fectching");
inline constexpr QLatin1String Fetched("Fectched");
inline constexpr QLatin1String Failed("Failed");
inline constexpr QLatin1String ConnectionFailed("Connection Failed");
inline constexpr QLatin1String NotFound("Not Found");
inline constexpr QLatin1String Uploading("Uploading");
// Sign-in.
inline constexpr QLatin1String Authenticating("Authenticating");
inline constexpr QLatin1String Authenticated("Authenticated");
inline constexpr QLatin1String DeviceLimitExceeded("DeviceLimitExceeded");
inline constexpr QLatin1String EmailNotVerified("EmailNotVerified");
inline constexpr QLatin1String PhoneNotVerified("PhoneNotVerified");
// Device resets.
inline constexpr QLatin1String Processing("Processing");
inline constexpr QLatin1String Done("Done");
inline constexpr QLatin1String NeedTryAgainLater("NeedTryAgainLater");
} // namespace Status
