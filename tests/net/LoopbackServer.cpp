/*
 * Runs a one-thread HTTP responder on a loopback port picked by the system. The constructor opens
 * the listening socket and starts the thread, which takes one connection at a time, stores its
 * request and then answers or holds the socket open. The request list is shared with callers under
 * the mutex, while the held sockets belong to the thread until the destructor has joined it.
 */
#include "tests/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int listenOnLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname below reads back which one it
    // chose.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

/// Reads one request: the headers, then as many body bytes as they announce.
std::string readRequest(int fd) {
    std::string data;
    char buffer[4096];
    // Until the blank line ending the headers is seen, the total is unknown and npos keeps the
    // loop going. A peer that closes, or sends nothing for 5 seconds, ends it early with whatever
    // has arrived.
    size_t wanted = std::string::npos;
    while (data.size() < wanted) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, size_t(n));
        size_t end = data.find("\r\n\r\n");
        if (end != std::string::npos && wanted == std::string::npos) {
            size_t length = 0;
            std::string head = data.substr(0, end);
            for (const char* name : {"Content-Length:", "content-length:"}) {
                size_t at = head.find(name);
                if (at != std::string::npos) length = std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
            }
            // Headers of 120 bytes with a Content-Length of 30 give 120 + 4 + 30 = 154 bytes in
            // all. Without that header the length stays 0 and the request ends at the blank line.
            wanted = end + 4 + length;
        }
    }
    return data;
}

}  // namespace

LoopbackServer::LoopbackServer(Mode mode, std::string body, int status)
    : mode_(mode), body_(std::move(body)), status_(status) {
    listenFd_ = listenOnLoopback(port_);
    if (listenFd_ >= 0) thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // The join must come before the closes, because run() uses both listenFd_ and heldOpen_
    // without a lock.
    if (thread_.joinable()) thread_.join();
    for (int fd : heldOpen_) close(fd);
    if (listenFd_ >= 0) close(listenFd_);
}

int LoopbackServer::closedPort() {
    int port = 0;
    int fd = listenOnLoopback(port);
    if (fd >= 0) close(fd);
    return port;
}

std::vector<std::string> LoopbackServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout lets an idle loop notice stop_ soon after the destructor sets it.
        if (poll(&p, 1, 50) <= 0) continue;
        int client = accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        std::string request = readRequest(client);
        {
            // The request is stored before the answer is written, so a client that has its answer
            // can already find its request in requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        if (mode_ == Mode::Silent) {
            heldOpen_.push_back(client);
            continue;
        }
        std::string answer = "HTTP/1.1 " + std::to_string(status_) + " OK\r\nContent-Type: application/json\r\n" +
                             "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        ssize_t ignored = write(client, answer.data(), answer.size());
        (void)ignored;
        close(client);
    }
}
