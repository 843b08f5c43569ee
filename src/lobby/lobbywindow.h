#pragma once
// The stand-in lobby's main window "Harrowmead": the seat fields, the "入座"
// button that starts the client with its command line, buttons for the
// requests the lobby sends the client, and a log of every message that
// reaches the lobby's window.

#include "platform/windowlink.h"
#include "seatcommand.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFile;
class QLabel;
class QLineEdit;
class QListWidget;
class QProcess;
class QSpinBox;

namespace lobby {

inline const QString LobbyTitle = QStringLiteral("Harrowmead");
inline const QString ClientTitle = QStringLiteral("Brisvane");

class LobbyWindow : public QWidget {
    Q_OBJECT
public:
    explicit LobbyWindow(QWidget* parent = nullptr);
    ~LobbyWindow() override;

    // Starts taking window messages as "Harrowmead".
    platform::WindowLinkServer::ListenResult listen();

    void setClientProgram(const QString& path) { clientProgram_ = path; }
    QString clientProgram() const { return clientProgram_; }
    // Appends "<message> <wParam> <lParam>" for every message received.
    bool setLogFile(const QString& path, QString* error);

    void setFields(const SeatFields& fields);
    SeatFields fields() const;

    // "入座": refuses fields the command line cannot carry, asks a client
    // that already runs to connect again (22), or starts the client.
    bool sitDown();
    // Posts one of the lobby's requests (22, 771, 1024, 1125) to the client.
    bool sendRequest(uint32_t message);

    // The lobby's window procedure: logs the message, then lets the default
    // window procedure restore, minimize, maximize or close the window.
    uint32_t windowProc(uint32_t message, uint32_t wParam, uint32_t lParam);

signals:
    void clientFailedToStart(const QString& reason);

private:
    void addLog(const QString& line);
    void showStatus(const QString& text, bool error);
    void stopClient();

    platform::WindowLinkServer* link_;
    QProcess* client_;
    QString clientProgram_;
    QFile* logFile_ = nullptr;

    QLineEdit* account_;
    QLineEdit* key_;
    QLineEdit* serverHost_;
    QSpinBox* serverPort_;
    QLineEdit* location_;
    QComboBox* proxyType_;
    QLineEdit* proxyHost_;
    QSpinBox* proxyPort_;
    QLineEdit* proxyUser_;
    QLineEdit* proxyPassword_;
    QCheckBox* spectator_;
    QSpinBox* spectatorSeat_;
    QLabel* status_;
    QListWidget* log_;
};

}  // namespace lobby
