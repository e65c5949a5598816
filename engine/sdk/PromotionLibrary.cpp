#include "engine/sdk/PromotionLibrary.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/files/DataFolder.h"
#include "engine/files/Files.h"

namespace sdk {

namespace {
constexpr int kAccepted = 0, kRefused = 1, kFirstLaunch = 2;

#ifdef __EMSCRIPTEN__
// In the browser the page has one thread: the library's answers come from the event loop, after
// the call that asked for them has returned, as they would from a thread of the library's own.
class Worker {
public:
    ~Worker() { stop(); }
    void Post(std::function<void()> job) {
        jobs.push_back(std::move(job));
        if (!scheduled) {
            scheduled = true;
            emscripten_async_call(&Worker::runAll, this, 0);
        }
    }
    void Flush() { runAll(this); }
    void stop() { jobs.clear(); }

private:
    static void runAll(void* self) {
        auto* w = static_cast<Worker*>(self);
        w->scheduled = false;
        while (!w->jobs.empty()) {
            auto job = std::move(w->jobs.front());
            w->jobs.pop_front();
            job();
        }
    }
    std::deque<std::function<void()>> jobs;
    bool scheduled = false;
};
#else
// The library's worker: runs posted jobs in order on its own thread.
class Worker {
public:
    ~Worker() { stop(); }
    void Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> g(m);
            if (!thread.joinable()) thread = std::thread([this] { run(); });
            jobs.push_back(std::move(job));
        }
        cv.notify_all();
    }
    void Flush() {
        std::unique_lock<std::mutex> g(m);
        idle.wait(g, [this] { return jobs.empty() && !busy; });
    }
    void stop() {
        {
            std::lock_guard<std::mutex> g(m);
            quit = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> g(m);
        quit = false;
        jobs.clear();
    }

private:
    void run() {
        std::unique_lock<std::mutex> g(m);
        for (;;) {
            cv.wait(g, [this] { return quit || !jobs.empty(); });
            if (quit) return;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            g.unlock();
            job();
            g.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
    std::mutex m;
    std::condition_variable cv, idle;
    std::deque<std::function<void()>> jobs;
    std::thread thread;
    bool quit = false;
    bool busy = false;
};
#endif

struct State {
    std::mutex m;
    std::function<void(bool)> gdprListener;
    std::function<void(int)> promotionResult;
    std::function<void()> promotionClosed;
    std::function<void(std::string)> error;
    bool gdprRequested = false;
    bool promotionRequested = false;
};

Worker& worker() {
    static Worker w;
    return w;
}
State& state() {
    static State s;
    return s;
}

std::string statusPath() { return eng::DataFolder() + "/promotion.json"; }

void storeStatus(int status) {
    const std::string text = nlohmann::json{{"gdpr", status}}.dump();
    eng::Files::WriteAtomically(statusPath(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}
}  // namespace

int PromotionLibrary::IsQuarrowGdprOptin() {
    auto bytes = eng::Files::ReadAll(statusPath());
    if (!bytes) return kFirstLaunch;
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object() || !j.contains("gdpr") || !j["gdpr"].is_number_integer()) return kFirstLaunch;
    const int s = j["gdpr"].get<int>();
    return s == kAccepted || s == kRefused ? s : kFirstLaunch;
}

void PromotionLibrary::ShowPromotion(std::function<void(int)> result, std::function<void()> closed) {
    std::lock_guard<std::mutex> g(state().m);
    state().promotionResult = std::move(result);
    state().promotionClosed = std::move(closed);
    state().promotionRequested = true;
}

void PromotionLibrary::OpenQuarrowGdprWindow(std::function<void(bool)> listener) {
    std::lock_guard<std::mutex> g(state().m);
    state().gdprListener = std::move(listener);
    state().gdprRequested = true;
}

void PromotionLibrary::SetErrorCallback(std::function<void(std::string)> callback) {
    std::lock_guard<std::mutex> g(state().m);
    state().error = std::move(callback);
}

bool PromotionLibrary::GdprWindowRequested() {
    std::lock_guard<std::mutex> g(state().m);
    return state().gdprRequested;
}

bool PromotionLibrary::PromotionRequested() {
    std::lock_guard<std::mutex> g(state().m);
    return state().promotionRequested;
}

void PromotionLibrary::AnswerGdprWindow(bool accepted) {
    std::function<void(bool)> listener;
    {
        std::lock_guard<std::mutex> g(state().m);
        listener = std::move(state().gdprListener);
        state().gdprListener = nullptr;
        state().gdprRequested = false;
    }
    storeStatus(accepted ? kAccepted : kRefused);
    if (listener) worker().Post([listener, accepted] { listener(accepted); });
}

void PromotionLibrary::ClosePromotion(int resultCode) {
    std::function<void(int)> result;
    std::function<void()> closed;
    {
        std::lock_guard<std::mutex> g(state().m);
        result = std::move(state().promotionResult);
        closed = std::move(state().promotionClosed);
        state().promotionResult = nullptr;
        state().promotionClosed = nullptr;
        state().promotionRequested = false;
    }
    if (resultCode == 3) storeStatus(kAccepted);
    if (resultCode == 4) storeStatus(kRefused);
    worker().Post([result, closed, resultCode] {
        if (result) result(resultCode);
        if (closed) closed();
    });
}

void PromotionLibrary::Flush() { worker().Flush(); }

void PromotionLibrary::Shutdown() {
    worker().stop();
    std::lock_guard<std::mutex> g(state().m);
    state().gdprListener = nullptr;
    state().promotionResult = nullptr;
    state().promotionClosed = nullptr;
    state().gdprRequested = false;
    state().promotionRequested = false;
}

}  // namespace sdk
