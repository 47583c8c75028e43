// What a call of the picture-file family gives back: a value, or nothing and a one-line reason
// ("pixel (3, 4) has colour #ff00ff, which the colour table does not hold").
#pragma once

#include "kestova/platform/language_standard.h"

#include <optional>
#include <string>
#include <utility>

namespace kestova {

template <typename T>
class Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    static Result Failure(std::string error)
    {
        Result r;
        r.m_error = error.empty() ? "failed" : std::move(error);
        return r;
    }

    explicit operator bool() const { return m_value.has_value(); }
    bool ok() const { return m_value.has_value(); }
    // The value; only when ok().
    T& operator*() { return *m_value; }
    T const& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    T const* operator->() const { return &*m_value; }
    // Why there is no value; "" when there is one.
    std::string const& error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    std::string m_error;
};

// The outcome of a call that gives nothing back but may fail.
class Status {
public:
    Status() = default;
    static Status Failure(std::string error)
    {
        Status s;
        s.m_error = error.empty() ? "failed" : std::move(error);
        return s;
    }
    explicit operator bool() const { return m_error.empty(); }
    bool ok() const { return m_error.empty(); }
    std::string const& error() const { return m_error; }

private:
    std::string m_error;
};

}
