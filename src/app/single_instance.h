#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace vm {

// One running program per data root: the first start holds a lock file in
// the root and listens on a local socket; a later start finds the lock
// taken, asks the first to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `dataRoot` is where the lock lives; the socket name is derived from it.
    explicit SingleInstance(const QString& dataRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance, which then listens for later starts.
    // False when another instance holds the lock; it has been asked to
    // raise its window.
    bool claim();

signals:
    // A later start asked this instance to show its window.
    void raiseRequested();

private:
    QString serverName() const;

    QString root_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

// Brings a window to the front, restoring it when minimised.
void raiseWindow(QWidget* window);

}  // namespace vm
