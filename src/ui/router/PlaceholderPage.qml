import QtQuick
import QtQuick.Controls
import Quillbrook

// Stands in for a screen whose work has not landed yet.
Page {
    property string screenName
    property var argument
    objectName: screenName
    title: screenName
    background: Rectangle { color: Theme.background }
    Label {
        anchors.centerIn: parent
        text: parent.screenName
        color: Theme.onBackground
        font.pixelSize: 22
    }
}
