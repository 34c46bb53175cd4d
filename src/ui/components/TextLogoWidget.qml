import QtQuick
import QtQuick.Controls
import Quillbrook

// A tile with the initials of `text`.
Rectangle {
    id: tile
    property string text
    property color tileColor: Theme.primary
    property color textColor: Theme.onPrimary
    color: tileColor
    Accessible.role: Accessible.Graphic
    Accessible.name: text

    PlainLabel {
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: TextHelpers.initials(tile.text)
        color: tile.textColor
        font.bold: true
        font.pixelSize: Math.max(10, Math.min(tile.height, tile.width) * 0.28)
        Accessible.ignored: true
    }
}
