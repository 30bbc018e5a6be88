// A small HTTP/1.1 server of the tests' own on 127.0.0.1, for what the
// player fetches: canned answers by path, every request recorded. Nothing a
// test asks of it reaches any other address.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// A small HTTP/1.1 server answering canned responses by path, one request
// per connection ("Connection: close"). It records each request's path and
// User-Agent, and the paths whose connection the client closed before the
// answer was all sent.
class LocalServer : public QObject {
  public:
    enum class Send {
        Whole,    // with its Content-Length
        Chunked,  // in chunks of 64 KiB, its length unannounced
        Endless,  // a stream: headers, then data until the client leaves
        After12s, // headers only after twelve seconds
        Icy,      // a radio: its body again and again, "StreamTitle" every icyInterval bytes
    };
    static constexpr int icyInterval = 4096;
    struct Answer {
        QByteArray status = "200 OK";
        QByteArray headers; // "Name: value\r\n" lines
        QByteArray body;
        Send send = Send::Whole;
    };

    LocalServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool isListening() const { return m_server.isListening(); }
    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QString::fromLatin1(path));
    }
    void answer(const QByteArray &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // What the radio at `path` (Send::Icy) says it plays.
    void radioTitle(const QByteArray &path, QByteArray title)
    {
        m_radioTitles.insert(path, std::move(title));
    }
    void forget()
    {
        asked.clear();
        userAgents.clear();
        cutShort.clear();
    }

    QByteArrayList asked;
    QByteArrayList userAgents;
    QByteArrayList cutShort;

  private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                *request += socket->readAll();
                if (socket->property("path").isValid() || !request->contains("\r\n\r\n")) return;
                const QByteArrayList lines = request->left(request->indexOf("\r\n\r\n")).split('\n');
                const QByteArray path = lines.first().split(' ').value(1);
                socket->setProperty("path", path);
                asked << path;
                for (const QByteArray &line : lines) {
                    if (line.toLower().startsWith("user-agent:")) userAgents << line.mid(11).trimmed();
                    if (line.toLower().startsWith("icy-metadata:") && line.mid(13).trimmed() == "1")
                        socket->setProperty("icy", true);
                }
                serve(socket, path);
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (socket->property("path").isValid() && !socket->property("sent").toBool())
                    cutShort << socket->property("path").toByteArray();
                socket->deleteLater();
            });
        }
    }

    void serve(QTcpSocket *socket, const QByteArray &path)
    {
        const Answer answer = m_answers.value(
            path, Answer{"404 Not Found", "Content-Type: text/plain\r\n", "introuvable", Send::Whole});
        QByteArray head = "HTTP/1.1 " + answer.status + "\r\n" + answer.headers + "Connection: close\r\n";
        if (answer.send == Send::Whole)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        head += "\r\n";
        const auto sendWhole = [socket, head, answer] {
            socket->write(head + answer.body);
            socket->setProperty("sent", true);
            socket->disconnectFromHost();
        };
        switch (answer.send) {
        case Send::Whole:
            sendWhole();
            break;
        case Send::Chunked: {
            QByteArray chunks = head;
            for (qsizetype at = 0; at < answer.body.size(); at += 64 * 1024) {
                const QByteArray chunk = answer.body.mid(at, 64 * 1024);
                chunks += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            socket->write(chunks + "0\r\n\r\n");
            socket->setProperty("sent", true);
            socket->disconnectFromHost();
            break;
        }
        case Send::After12s:
            QTimer::singleShot(12s, socket, sendWhole);
            break;
        case Send::Icy: {
            // The title only to a client that asks for it, as radios do.
            const bool titled = socket->property("icy").toBool();
            socket->write(head.left(head.size() - 2) +
                          (titled ? "icy-metaint: " + QByteArray::number(icyInterval) + "\r\n\r\n" : "\r\n"));
            auto *more = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            const QByteArray title = m_radioTitles.value(path);
            connect(more, &QTimer::timeout, socket, [socket, sent, titled, answer, title] {
                if (socket->bytesToWrite() >= 256 * 1024) return;
                QByteArray block = answer.body.mid(*sent % answer.body.size(), icyInterval);
                block = block.leftJustified(icyInterval, '\0', true);
                *sent += icyInterval;
                if (titled) {
                    QByteArray meta = "StreamTitle='" + title + "';";
                    const int blocks = static_cast<int>((meta.size() + 15) / 16);
                    meta = meta.leftJustified(blocks * 16, '\0');
                    block += char(blocks) + meta;
                }
                socket->write(block);
            });
            more->start(5ms);
            break;
        }
        case Send::Endless: {
            socket->write(head);
            auto *more = new QTimer(socket);
            connect(more, &QTimer::timeout, socket, [socket, chunk = answer.body] {
                if (socket->bytesToWrite() < 256 * 1024) socket->write(chunk);
            });
            more->start(5ms);
            break;
        }
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, QByteArray> m_radioTitles;
};
