/*
 * Fetches one object with a signed GET, whose signature covers the date, the bucket and the key.
 * The signature takes the key as given, while the address takes its escaped form. A bad endpoint,
 * bucket name or key is refused while the address is built, before the request is sent.
 */
#include "platform/net/object_storage.h"

#include <fmt/core.h>

#include <ctime>

#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"
#include "platform/device/clock.h"
#include "platform/net/url.h"

namespace platform {
namespace {

/// "Tue, 14 Nov 2023 22:13:20 GMT", in English whatever the locale.
std::string HttpDate(DateTime time) {
    constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = time.unixSeconds();
    std::tm date{};
    gmtime_r(&seconds, &date);
    // Both fields count from 0: for the moment in the example above, `tm_wday` is 2 and `tm_mon`
    // is 10, which pick Tue and Nov.
    return fmt::format("{}, {:02} {} {} GMT", kDays[date.tm_wday], date.tm_mday, kMonths[date.tm_mon],
                       time.Format("yyyy HH:mm:ss"));
}

[[noreturn]] void Refuse(std::string_view what) {
    throw HttpError(HttpFailure::Refused, fmt::format("The object storage's {} is not valid", what));
}

Url ParseEndpoint(std::string_view endpoint) {
    endpoint = Trim(endpoint);
    if (const size_t mark = endpoint.find("://"); mark != endpoint.npos) endpoint.remove_prefix(mark + 3);
    const std::optional<Url> url = Url::TryParse(fmt::format("https://{}", endpoint));
    // The bucket and the key supply the path, so the endpoint may not bring one: `host/base` is
    // refused, `host/` passes.
    if (!url || url->hasUserInfo || url->path != "/" || url->query || url->fragment) Refuse("endpoint");
    return *url;
}

/// It becomes part of the host name, where any other character could send the signed request elsewhere.
bool IsBucketName(std::string_view bucket) {
    return !bucket.empty() && bucket.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == bucket.npos;
}

/// An empty key would ask for the bucket's listing, and a dot step for another object.
std::string PathOf(std::string_view key) {
    std::string path;
    for (const std::string_view step : Split(key, '/')) {
        if (key.empty() || step == "." || step == "..") Refuse("object key");
        // Escaping each step alone keeps the slashes between them, while `?`, `#` and `%` lose
        // their meaning: `a b/c?d` becomes `/a%20b/c%3Fd`.
        path += "/" + EscapeUriData(step);
    }
    return path;
}

}  // namespace

// Nothing is checked here; a malformed endpoint shows at the first `GetObject`.
ObjectStorage::ObjectStorage(std::string endpoint, std::string accessKeyId, std::string accessKeySecret)
    : endpoint_(std::move(endpoint)),
      accessKeyId_(std::move(accessKeyId)),
      accessKeySecret_(std::move(accessKeySecret)) {}

HttpStream ObjectStorage::GetObject(std::string_view bucket, std::string_view key, std::stop_token stop) const {
    // The clock is read once, because the `Date` header and the signed text must carry the same
    // date for the signature to match.
    const std::string date = HttpDate(Clock::utcNow());
    const std::string signedText = fmt::format("GET\n\n\n{}\n/{}/{}", date, bucket, key);
    const std::string signature = ToBase64(HmacSha1(AsBytes(accessKeySecret_), {AsBytes(signedText)}));

    // With no redirects allowed, a 3xx reply comes back as it is, and `Open` fails it by its
    // status.
    HttpCall call{.url = AddressOf(bucket, key), .redirectLimit = 0};
    call.headers = {{"Date", date}, {"Authorization", fmt::format("OSS {}:{}", accessKeyId_, signature)}};
    HttpStream object = HttpStream::Open(std::move(call), std::move(stop));
    if (!object.hasMarkedEnd())
        throw HttpError(HttpFailure::Cut, "The object storage did not say where the object ends");
    return object;
}

std::string ObjectStorage::AddressOf(std::string_view bucket, std::string_view key) const {
    if (!IsBucketName(bucket)) Refuse("bucket name");
    const Url endpoint = ParseEndpoint(endpoint_);
    // An IP address can have no subdomain, so there the bucket leads the path instead. For bucket
    // `media` and key `a b`, an IP host gets the path `/media/a%20b`, while `host:9000` becomes
    // `media.host:9000` with the path `/a%20b`.
    if (endpoint.hasIpHost() || endpoint.host == "localhost") {
        return fmt::format("https://{}/{}{}", endpoint.authority(), bucket, PathOf(key));
    }
    return fmt::format("https://{}.{}{}", bucket, endpoint.authority(), PathOf(key));
}

}  // namespace platform
