import QtQuick
import QtQuick.Controls
import Quillbrook

// A small mark for a content kind: play, page, check or live dot.
Rectangle {
    property string kind
    width: 28; height: 28; radius: 6
    color: Theme.secondaryContainer
    Accessible.ignored: true
    Label {
        anchors.centerIn: parent
        color: Theme.onSecondaryContainer
        font.pixelSize: 13
        font.bold: true
        text: parent.kind === "recordedvideos" ? "\u25B6"
            : parent.kind === "studymaterial" ? "\u2263"
            : parent.kind === "exam" ? "\u2713"
            : parent.kind === "liveclass" ? "\u25CF" : ""
    }
}
