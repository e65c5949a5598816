/*
 * Keeps the promotion and consent requests in one mutex-guarded State and answers them through
 * jobs posted to a Worker. A request stores its listeners and raises a flag; the host polls that
 * flag, shows the screen and reports back, which moves the listeners out and posts their calls.
 * Listeners run with the state mutex released, so they may call back into the library. The consent
 * answer and the launch count share one JSON file, and each write reads that file first to keep
 * the other value. Launches reads 0 until Initialize has run, and ShowPromotion then fails as on a
 * first launch.
 */
#include "engine/sdk/PromotionLibrary.h"

#include <algorithm>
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
        // One pending callback drains the whole queue, so further posts before it runs need no
        // callback of their own.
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
            // The job is taken off the queue before it runs, because it may post another one. The
            // loop picks that one up too, and the extra callback it scheduled then finds the queue
            // empty.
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
            // The thread starts with the first job, and again with the first job after a stop,
            // since joining leaves it not joinable.
            if (!thread.joinable()) thread = std::thread([this] { run(); });
            jobs.push_back(std::move(job));
        }
        cv.notify_all();
    }
    void Flush() {
        std::unique_lock<std::mutex> g(m);
        // An empty queue is not enough: the last job has already left it while it still runs,
        // which busy shows. A job must not call this itself, as it would wait for its own end.
        idle.wait(g, [this] { return jobs.empty() && !busy; });
    }
    void stop() {
        {
            std::lock_guard<std::mutex> g(m);
            // The loop tests quit before it takes a job, so the job in progress finishes and those
            // still queued are dropped.
            quit = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> g(m);
        // Cleared after the join so that a later Post can start a working thread again; left set,
        // the new thread would return at once.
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
            // The job runs unlocked so that it can post more work, and so that callers of Post
            // don't wait for a slow listener.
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
    bool initialized = false;
    int launches = 0;
    bool squareReady = false;
};

Worker& worker() {
    static Worker w;
    return w;
}
State& state() {
    static State s;
    return s;
}

constexpr PromotionLibrary::PromotedGame kGames[PromotionLibrary::kPromotionCount] = {
    {"com.quarrow.chesthunter", "宝箱猎人", "挖宝开箱，越挖越多！"},
    {"com.quarrow.starbounce", "星星弹弹乐", "一路弹跳，摘下满天星星"},
    {"com.quarrow.keymaze", "钥匙迷宫", "找到钥匙，冲出迷宫"},
};

std::string statusPath() { return eng::DataFolder() + "/promotion.json"; }

// The library's storage: {"gdpr": status, "launches": n}; anything unreadable counts as empty.
nlohmann::json readStorage() {
    auto bytes = eng::Files::ReadAll(statusPath());
    if (!bytes) return nlohmann::json::object();
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an object and so ends as empty storage.
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

void writeStorage(const nlohmann::json& j) {
    const std::string text = j.dump();
    eng::Files::WriteAtomically(statusPath(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void storeStatus(int status) {
    nlohmann::json j = readStorage();
    j["gdpr"] = status;
    writeStorage(j);
}
}  // namespace

const PromotionLibrary::PromotedGame& PromotionLibrary::Promotion(int index) {
    // The double modulo also wraps negative indexes into the table: -1 gives (-1 + 3) % 3 = 2, and
    // 4 gives 1.
    return kGames[((index % kPromotionCount) + kPromotionCount) % kPromotionCount];
}

void PromotionLibrary::Initialize() {
    std::lock_guard<std::mutex> g(state().m);
    // Repeated calls count nothing until Shutdown clears the flag.
    if (state().initialized) return;
    state().initialized = true;
    nlohmann::json j = readStorage();
    const int before = j.contains("launches") && j["launches"].is_number_integer() ? j["launches"].get<int>() : 0;
    // A missing, non-integer or negative count is taken as 0, so this launch becomes number 1; a
    // stored 4 becomes 5. The consent status in the same object is written back unchanged.
    state().launches = std::max(0, before) + 1;
    j["launches"] = state().launches;
    writeStorage(j);
}

int PromotionLibrary::Launches() {
    std::lock_guard<std::mutex> g(state().m);
    return state().launches;
}

// Launch 2, the first with a promotion, gives index 0, launch 3 gives 1, launch 4 gives 2 and
// launch 5 starts over at 0. Launches 0 and 1 are clamped to index 0 as well.
int PromotionLibrary::FeaturedPromotion() { return std::max(0, Launches() - 2) % kPromotionCount; }

int PromotionLibrary::IsQuarrowGdprOptin() {
    const nlohmann::json j = readStorage();
    if (!j.contains("gdpr") || !j["gdpr"].is_number_integer()) return kFirstLaunch;
    const int s = j["gdpr"].get<int>();
    // A stored number outside the two answers, such as 7, counts as no answer, so the question can
    // be asked again.
    return s == kAccepted || s == kRefused ? s : kFirstLaunch;
}

void PromotionLibrary::ShowPromotion(std::function<void(int)> result, std::function<void()> closed) {
    std::lock_guard<std::mutex> g(state().m);
    if (state().promotionRequested) {
        // The second caller is answered through its own copy of result; the listeners kept for the
        // promotion already up are not touched.
        worker().Post([result] {
            if (result) result(kAlreadyInProgress);
        });
        return;
    }
    if (state().launches < 2) {
        // Nothing to promote on a first launch: the request fails and closes at once.
        worker().Post([result, closed] {
            if (result) result(kFailed);
            if (closed) closed();
        });
        return;
    }
    // Copied, not moved, because result may be called twice: now with kLoaded, and at the close
    // with a consent code.
    state().promotionResult = result;
    state().promotionClosed = std::move(closed);
    state().promotionRequested = true;
    worker().Post([result] {
        if (result) result(kLoaded);
    });
}

void PromotionLibrary::FetchSquare(std::function<void()> ready) {
    worker().Post([ready] {
        {
            std::lock_guard<std::mutex> g(state().m);
            // Set before ready is called, so a listener that asks SquareReady gets true.
            state().squareReady = true;
        }
        if (ready) ready();
    });
}

bool PromotionLibrary::SquareReady() {
    std::lock_guard<std::mutex> g(state().m);
    return state().squareReady;
}

void PromotionLibrary::OpenPromotedGame(int index) {
    std::function<void(std::string)> error;
    {
        std::lock_guard<std::mutex> g(state().m);
        error = state().error;
    }
    // No store on this machine: the library reports it as its own error, as it would a missing store app.
    const std::string message = std::string("no store to open for ") + Promotion(index).id;
    if (error) worker().Post([error, message] { error(message); });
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
        // The listener is taken out under the lock, which makes a second answer find none. The
        // explicit null is needed because a moved-from std::function has an unspecified value.
        listener = std::move(state().gdprListener);
        state().gdprListener = nullptr;
        state().gdprRequested = false;
    }
    // Stored before the listener is posted, so a listener that reads the status back sees the new
    // answer.
    storeStatus(accepted ? kAccepted : kRefused);
    if (listener) worker().Post([listener, accepted] { listener(accepted); });
}

void PromotionLibrary::ClosePromotion(int resultCode) {
    std::function<void(int)> result;
    std::function<void()> closed;
    {
        std::lock_guard<std::mutex> g(state().m);
        // A close with no promotion up does nothing, so closed can't be called twice for one
        // request.
        if (!state().promotionRequested) return;
        result = std::move(state().promotionResult);
        closed = std::move(state().promotionClosed);
        state().promotionResult = nullptr;
        state().promotionClosed = nullptr;
        state().promotionRequested = false;
    }
    const bool consent = resultCode == kConsentAccepted || resultCode == kConsentRefused;
    if (consent) storeStatus(resultCode == kConsentAccepted ? kAccepted : kRefused);
    worker().Post([result, closed, consent, resultCode] {
        // Only codes 3 and 4 reach the result listener here; the default kLoaded just closes. Both
        // calls share one job, which keeps the consent answer ahead of the closing.
        if (consent && result) result(resultCode);
        if (closed) closed();
    });
}

void PromotionLibrary::Flush() { worker().Flush(); }

void PromotionLibrary::Shutdown() {
    // The worker is stopped before the state lock is taken: a running job may need that mutex, and
    // joining while holding it would deadlock.
    worker().stop();
    std::lock_guard<std::mutex> g(state().m);
    state().gdprListener = nullptr;
    state().promotionResult = nullptr;
    state().promotionClosed = nullptr;
    state().gdprRequested = false;
    state().promotionRequested = false;
    state().initialized = false;
    state().launches = 0;
    state().squareReady = false;
}

}  // namespace sdk
