import QtQuick
import QtQuick.Controls
import Quillbrook

// What a viewer shows in place of a page, file or stream it could not get: a warning mark,
// `message` and, where trying again can help, "Retry", which emits retry(). It covers what lies
// under it, so nothing the server sent in place of the material shows through.
Rectangle {
    id: view
    property string message
    property alias messageName: messageLabel.objectName
    property bool canRetry: true
    signal retry()

    color: Theme.background

    // Taps and wheel turns stay here, away from the page underneath.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: function(wheel) { wheel.accepted = true }
        Accessible.ignored: true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u26A0"
            font.pixelSize: 64
            color: Theme.onBackground
            Accessible.ignored: true
        }
        Label {
            id: messageLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.message
            font.pixelSize: 22
            font.bold: true
            color: Theme.onBackground
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.canRetry
            text: qsTr("Retry")
            highlighted: true
            onClicked: view.retry()
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
}
