#pragma once

#include <memory>
#include <string>

#include "framework/assets/bridge/native_form.h"
#include "framework/assets/catalogue/version_data.h"
#include "framework/assets/startup/aot_loader.h"
#include "framework/runtime/net/request.h"
#include "framework/runtime/tasks/co_task.h"

// The first tasks of start-up: the start reply, the current catalogue, the configuration page, the remote version
// and the loading bar. The first three never end when they fail: they log one line and stall there. Main thread.

namespace keln {

/// Asks the platform for the start reply; the reply is routed back to the form by its guid.
class NativeForm_Prelogin final : public NativeForm {
public:
    NativeFormType formType() const override { return NativeFormType::Get; }
    std::string method() const override { return "requestStart"; }
    /// {"method": "requestStart", "guid": the id}.
    void Send() override;
    /// Keeps the reply, hands it to the resource site's storage settings and is done.
    void OnReply(Json o) override;

    /// Missing until the reply arrives.
    Json response;
};

/// Fetches the resource site's "version.ver" through the catalogue's download queue; two loads at once share one
/// request. The caller keeps it while `Load` runs.
class VersionLoader final : public ICoTask {
public:
    float progress() const override { return _progress; }
    bool isDone() const override { return _isDone; }
    bool error() const override { return _error; }
    std::string errmsg() const override { return _errmsg; }

    /// Zero until loaded.
    VersionData version;

    Routine Load();

private:
    float _progress = 0;
    bool _isDone = false;
    bool _error = false;
    std::string _errmsg;
};

/// A download's progress: its current value over its total, or over 100 while the total is unknown.
float RequestProgress(const Request& request);

class AppAot_Sdk final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_Sdk"; }
};

/// Makes the cached catalogue current when its version is newer than the packed one and it reads, else the packed.
class AppAot_InitAssetDB final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_InitAssetDB"; }
};

/// Fetches the page named by the start reply's "configURL"; it sets the hot-loading switch and the resource roots.
class AppAot_LoadConfig final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadConfig"; }

    /// Builds the page's request and enqueues it; the request that the queue runs.
    std::shared_ptr<Req_Json> request_config(const std::string& url);
};

/// Fetches the remote version and decides whether it is higher than the local one.
class AppAot_LoadVersion final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadVersion"; }
};

/// Shows the loading bar when the remote version is higher and a template is named.
class AppAot_LoadBar final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadBar"; }
};

}  // namespace keln
