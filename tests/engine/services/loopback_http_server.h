// A small HTTP server on 127.0.0.1 for tests: answers every request with one fixed response, optionally
// after a delay. It picks a free port; Url() names it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qv {

// Its one thread takes connections in turn: it reads once, waits out the delay, sends the response
// and closes. What was asked for is not looked at, so any path gets the same body. The server runs
// from construction to destruction.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer(std::string body, int status = 200, std::chrono::milliseconds delay = {})
        : body_(std::move(body)), status_(status), delay_(delay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the kernel choose a free port; getsockname below reads back which one.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Serve uses the listener and the other members from its first step.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        // The order matters: Serve polls the listener until it returns, so the thread is joined
        // before the descriptor is closed.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string Url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 50 ms limit lets the loop notice stop_ when no client comes; otherwise the
            // destructor's join would wait forever.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[4096];
            (void)::recv(client, buffer, sizeof buffer, 0);
            // Counted before the delay, so a request whose client gives up waiting still counts.
            ++requests_;
            const auto until = std::chrono::steady_clock::now() + delay_;
            // Sleeps in 10 ms slices so that destroying the server cuts a long delay short.
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string head =
                "HTTP/1.1 " + std::to_string(status_) +
                " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                "\r\nConnection: close\r\n\r\n";
            const std::string all = head + body_;
            size_t sent = 0;
            while (sent < all.size()) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
                // that has hung up into an error return instead of a SIGPIPE that would end the
                // test process.
                const ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::string body_;
    int status_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the test's thread and the server's thread both use it, as they do the counter
    // below.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace qv
