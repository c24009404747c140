#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace vm {

SingleInstance::SingleInstance(const QString& dataRoot, QObject* parent)
    : QObject(parent),
      root_(QDir(dataRoot).absolutePath()),
      lock_(QDir(dataRoot).filePath(QStringLiteral("velmontra.lock"))) {
    // No age limit: a lock is stale only when its owner is no longer running.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const {
    const QByteArray hash =
        QCryptographicHash::hash(root_.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("velmontra-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim() {
    if (!lock_.tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(1000)) {
            socket.write("raise");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    server_ = new QLocalServer(this);
    // A socket file left by a crashed run would block the name.
    QLocalServer::removeServer(serverName());
    server_->listen(serverName());
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit raiseRequested();
        }
    });
    return true;
}

void raiseWindow(QWidget* window) {
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vm
