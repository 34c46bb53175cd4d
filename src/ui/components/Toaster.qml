import QtQuick
import QtQuick.Controls
import Quillbrook

// Draws the toasts ToastHost announces: a grey native-like toast at the bottom on Android and
// iOS, the overlay toast elsewhere.
Item {
    id: host
    property string message
    property int style: 0

    Rectangle {
        id: bubble
        objectName: "toast"
        visible: opacity > 0
        opacity: 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.style === 0 ? 72 : 48
        width: Math.min(label.implicitWidth + 40, host.width - 48)
        height: label.implicitHeight + 24
        radius: host.style === 0 ? 8 : height / 2
        color: host.style === 0 ? Theme.toast : Theme.toastNative
        Behavior on opacity { NumberAnimation { duration: 150 } }

        PlainLabel {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 88)
            text: host.message
            color: Theme.onToast
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.AlertMessage
            Accessible.name: host.message
        }
    }

    Timer {
        id: hideTimer
        onTriggered: bubble.opacity = 0
    }

    Connections {
        target: ToastHost
        function onToastRequested(message, style, durationMs) {
            host.message = message
            host.style = style
            bubble.opacity = 1
            hideTimer.interval = durationMs
            hideTimer.restart()
        }
    }
}
