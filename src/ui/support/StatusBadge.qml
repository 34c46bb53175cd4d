import QtQuick
import Quillbrook

// A ticket's status in capitals: white bold type on orange while open, on green otherwise.
Rectangle {
    id: badge
    property string text
    property bool open: false
    objectName: "statusBadge"
    implicitWidth: badgeLabel.implicitWidth + 16
    implicitHeight: badgeLabel.implicitHeight + 8
    radius: 4
    color: open ? Theme.statusOpen : Theme.statusClosed

    PlainLabel {
        id: badgeLabel
        objectName: "statusBadgeText"
        anchors.centerIn: parent
        text: badge.text
        color: badge.open ? Theme.onStatusOpen : Theme.onStatusClosed
        font.bold: true
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Status %1").arg(text)
    }
}
