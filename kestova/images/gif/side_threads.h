// Threads kept for tasks run side by side again and again: task k always runs on the same
// thread (task 0 on the caller's), so what it works on stays in that core's caches, and no
// thread is started per call.
#pragma once

#include "kestova/platform/language_standard.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kestova::images::gif {

class SideThreads {
public:
    SideThreads() = default;
    SideThreads(SideThreads const&) = delete;
    SideThreads& operator=(SideThreads const&) = delete;
    ~SideThreads()
    {
        for (auto& worker : m_workers)
            worker->stop();
    }

    // Runs task(0) .. task(count - 1) at once and returns when all have; rethrows the first
    // task's exception, if any threw.
    void run(std::size_t count, std::function<void(std::size_t)> const& task)
    {
        while (m_workers.size() + 1 < count)
            m_workers.push_back(std::make_unique<Worker>());
        for (std::size_t k = 1; k < count; ++k)
            m_workers[k - 1]->start(task, k);
        std::exception_ptr failure;
        try {
            if (count > 0)
                task(0);
        } catch (...) {
            failure = std::current_exception();
        }
        for (std::size_t k = 1; k < count; ++k)
            if (std::exception_ptr thrown = m_workers[k - 1]->wait(); thrown && !failure)
                failure = thrown;
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    class Worker {
    public:
        Worker()
            : m_thread([this] { loop(); })
        {
        }
        void start(std::function<void(std::size_t)> const& task, std::size_t index)
        {
            std::lock_guard lock(m_mutex);
            m_task = &task;
            m_index = index;
            m_busy = true;
            m_changed.notify_all();
        }
        std::exception_ptr wait()
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_busy; });
            return std::exchange(m_thrown, nullptr);
        }
        void stop()
        {
            {
                std::lock_guard lock(m_mutex);
                m_stopping = true;
                m_changed.notify_all();
            }
            m_thread.join();
        }

    private:
        void loop()
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                m_changed.wait(lock, [&] { return m_busy || m_stopping; });
                if (!m_busy)
                    return;
                lock.unlock();
                std::exception_ptr thrown;
                try {
                    (*m_task)(m_index);
                } catch (...) {
                    thrown = std::current_exception();
                }
                lock.lock();
                m_thrown = thrown;
                m_busy = false;
                m_changed.notify_all();
            }
        }

        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::function<void(std::size_t)> const* m_task { nullptr };
        std::size_t m_index { 0 };
        bool m_busy { false }, m_stopping { false };
        std::exception_ptr m_thrown;
        std::thread m_thread; // last: started once the rest is ready
    };

    std::vector<std::unique_ptr<Worker>> m_workers;
};

}
