// A tile server on 127.0.0.1 for tests: answers GET /z/x/y.png with a plain generated PNG, or in
// one of the ways a broken or hostile server does, and logs every request.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace testing_env {

class TileServer : public QObject {
 public:
  enum class Mode {
    Serve,         // a 256-pixel PNG tile with a day of freshness
    Hang,          // reads the request, never answers
    WrongSize,     // a 4096 x 4096 PNG
    Bomb,          // a PNG whose header says 20000 x 20000
    Garbage,       // random bytes, status 200
    Html,          // an HTML page, status 200
    Truncated,     // the first half of a tile, its length declared as such
    Huge,          // 3 MB of PNG-looking bytes, its length declared
    HugeChunked,   // the same, chunked, no length declared
    HugeUnsized,   // the same, no length declared, ended by closing the connection
    RedirectLoop,  // every path redirects to itself with one more hop counted
    NotFound,      // 404
  };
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
  void setMode(Mode mode) { m_mode = mode; }
  // Each answer waits this long (a slow server).
  void setDelayMs(int ms) { m_delayMs = ms; }

  // A 256-pixel PNG tile of one colour.
  static QByteArray tilePng(const QColor& colour = kTileColour, int side = 256) {
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
  }
  // A tile PNG whose header claims another size (IHDR with its checksum made anew).
  static QByteArray pngClaiming(int width, int height) {
    QByteArray png = tilePng();
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    qToBigEndian<quint32>(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
  }

 private:
  static quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
      crc ^= quint8(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }

  void serve(QTcpSocket* socket) {
    m_pending[socket] += socket->readAll();
    const QByteArray request = m_pending[socket];
    if (!request.contains("\r\n\r\n")) return;
    m_pending.remove(socket);
    const QList<QByteArray> lines = request.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray path = first.value(1);
    m_paths << QString::fromLatin1(path);
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("user-agent:")) m_userAgent = line.mid(11).trimmed();
    if (m_mode == Mode::Hang) return;
    const QByteArray reply = answer(path);
    const bool close = m_mode == Mode::HugeUnsized;
    QTimer::singleShot(std::max(m_delayMs, 0), this, [socket = QPointer<QTcpSocket>(socket), reply, close] {
      if (!socket) return;
      socket->write(reply);
      if (close) socket->disconnectFromHost();
    });
  }

  QByteArray answer(const QByteArray& path) const {
    const auto ok = [](const QByteArray& type, const QByteArray& body) {
      return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
             "\r\nCache-Control: max-age=86400\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
             body;
    };
    switch (m_mode) {
      case Mode::WrongSize: return ok("image/png", tilePng(kTileColour, 4096));
      case Mode::Bomb: return ok("image/png", pngClaiming(20000, 20000));
      case Mode::Garbage: {
        QByteArray noise(10000, '\0');
        for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
        return ok("image/png", noise);
      }
      case Mode::Html: return ok("text/html", "<html><body>Over quota</body></html>");
      case Mode::Truncated: {
        const QByteArray png = tilePng();
        return ok("image/png", png.left(png.size() / 2));
      }
      case Mode::Huge: return ok("image/png", tilePng() + QByteArray(3 << 20, 'x'));
      case Mode::HugeChunked: {
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n";
        const QByteArray chunk = tilePng() + QByteArray(64 * 1024, 'x');
        for (int i = 0; i < 48; ++i) reply += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        return reply + "0\r\n\r\n";
      }
      case Mode::HugeUnsized:
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n" + tilePng() +
               QByteArray(3 << 20, 'x');
      case Mode::RedirectLoop: return "HTTP/1.1 302 Found\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n";
      case Mode::NotFound: return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
      case Mode::Serve:
      case Mode::Hang: break;
    }
    return ok("image/png", tilePng());
  }

  Mode m_mode;
  int m_delayMs = 0;
  QTcpServer m_server;
  QStringList m_paths;
  QByteArray m_userAgent;
  QHash<QTcpSocket*, QByteArray> m_pending;
};

}  // namespace testing_env
