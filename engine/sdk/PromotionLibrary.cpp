#include "engine/sdk/PromotionLibrary.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/files/DataFolder.h"
#include "engine/files/Files.h"

namespace sdk {

namespace {
constexpr int kAccepted = 0, kRefused = 1, kFirstLaunch = 2;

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
