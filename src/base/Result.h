#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace orvane {

// Why something could not be done, in the words the user is shown.
struct Failure
{
    QString message;
};

// What an operation answers: its value, or the failure that tells why there is none. The one way this
// program reports a failure to its caller.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : content_(std::move(value)) {}
    Result(Failure failure) : content_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(content_); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<T>(content_); }
    T& value() & { return std::get<T>(content_); }
    T&& value() && { return std::get<T>(std::move(content_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    // Empty when the operation worked.
    QString error() const { return ok() ? QString() : std::get<Failure>(content_).message; }

private:
    std::variant<T, Failure> content_;
};

// An operation that answers nothing but whether it worked.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }

private:
    QString error_;
    bool failed_ = false;
};

} // namespace orvane
