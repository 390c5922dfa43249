// A tile server on 127.0.0.1 for tests: answers GET /z/x/y.png with a plain generated PNG and logs every request.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_env {

class TileServer : public QObject {
 public:
  enum class Mode { Serve, Hang };
  // Every tile is one colour; served with a day of freshness.
  static inline const QColor kTileColour{200, 220, 240};

  explicit TileServer(Mode mode = Mode::Serve) : m_mode(mode) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      }
    });
    // Bounded: the server never outlives a test that forgets it.
    QTimer::singleShot(60000, this, [this] { m_server.close(); });
  }

  QString urlTemplate() const {
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_server.serverPort());
  }
  // Paths asked for ("/z/x/y.png"), in order, and the User-Agent of the last request.
  const QStringList& paths() const { return m_paths; }
  const QByteArray& userAgent() const { return m_userAgent; }
  void stop() { m_server.close(); }

 private:
  void serve(QTcpSocket* socket) {
    m_pending[socket] += socket->readAll();
    const QByteArray request = m_pending[socket];
    if (!request.contains("\r\n\r\n")) return;
    m_pending.remove(socket);
    const QList<QByteArray> lines = request.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    m_paths << QString::fromLatin1(first.value(1));
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("user-agent:")) m_userAgent = line.mid(11).trimmed();
    if (m_mode == Mode::Hang) return;
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(kTileColour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n";
    reply += "Content-Length: " + QByteArray::number(png.size()) + "\r\n\r\n" + png;
    socket->write(reply);
  }

  Mode m_mode;
  QTcpServer m_server;
  QStringList m_paths;
  QByteArray m_userAgent;
  QHash<QTcpSocket*, QByteArray> m_pending;
};

}  // namespace testing_env
