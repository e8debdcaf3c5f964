#pragma once
// A small HTTP server on 127.0.0.1 for the update tests: each path answers
// with a status and a body, in full, cut off, stalled or not at all. Every
// connection has its own thread; all of them end when the server goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Answer {
        enum Behaviour {
            Complete,   // status, length and the whole body
            CloseAfter, // the full length announced, `cut` bytes sent, then closed
            Stall,      // the full length announced, `cut` bytes sent, then nothing more
            Silent,     // the request is read and never answered
            NoLength,   // the body without a length, then closed
        };
        int status = 200;
        std::string body;
        Behaviour behaviour = Complete;
        std::size_t cut = 0;
    };

    LoopbackHttpServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        const int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(listener_, 8) == 0) {
            socklen_t len = sizeof addr;
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
            port_ = ntohs(addr.sin_port);
        }
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackHttpServer()
    {
        stop_ = true;
        acceptor_.join();
        for (std::thread& t : connections_)
            t.join();
        close(listener_);
    }

    void Route(const std::string& path, Answer answer)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(answer);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    int Requests() const { return requests_; }

private:
    // Waits for the socket to be readable, a little at a time so that a stop is seen.
    bool readable(int fd)
    {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            const int n = poll(&p, 1, 20);
            if (n > 0)
                return true;
            if (n < 0)
                return false;
        }
        return false;
    }
    void idleUntilStop()
    {
        while (!stop_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static void sendAll(int fd, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void acceptLoop()
    {
        while (readable(listener_)) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            connections_.emplace_back([this, fd] {
                serve(fd);
                close(fd);
            });
        }
    }

    void serve(int fd)
    {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!readable(fd))
                return;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        ++requests_;
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Answer a;
        {
            std::lock_guard lock(mutex_);
            const auto it = routes_.find(path);
            if (it == routes_.end())
                a = {404, "niet gevonden", Answer::Complete, 0};
            else
                a = it->second;
        }
        if (a.behaviour == Answer::Silent) {
            idleUntilStop();
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nConnection: close\r\n";
        if (a.behaviour != Answer::NoLength)
            head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
        head += "\r\n";
        sendAll(fd, head);
        if (a.behaviour == Answer::CloseAfter || a.behaviour == Answer::Stall) {
            sendAll(fd, a.body.substr(0, a.cut));
            if (a.behaviour == Answer::Stall)
                idleUntilStop();
            return;
        }
        sendAll(fd, a.body);
        shutdown(fd, SHUT_WR);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Answer> routes_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};
