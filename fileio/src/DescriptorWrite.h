// Small helpers around POSIX file descriptors for the replacement steps.
#pragma once

#include <string>
#include <string_view>

// Owns a descriptor and closes it when it goes out of scope, unless Close() ran first.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now: 0, or -1 with errno set (a delayed write error shows up here).
    int Close();

private:
    int fd_;
};

// Writes every byte, going on after short writes and interrupted calls. False with errno set.
bool WriteAll(int fd, std::string_view bytes);

// The text of a failed step: "<what> <path>: <strerror(errnum)>".
std::string Failure(const std::string& what, const std::string& path, int errnum);
