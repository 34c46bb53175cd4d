import QtQuick
import QtQuick.Controls
import Quillbrook

// A row, card or tile the student can reach with Tab and press with Enter as well as Space (a
// plain ItemDelegate takes no keyboard focus); a ring in the primary colour shows the focus.
ItemDelegate {
    id: delegate
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: delegate.clicked()
    Keys.onEnterPressed: delegate.clicked()

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: 2
        z: 1
        radius: 6
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        visible: delegate.visualFocus
        Accessible.ignored: true
    }
}
