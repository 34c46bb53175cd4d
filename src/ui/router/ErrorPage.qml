import QtQuick
import QtQuick.Controls
import Quillbrook

Page {
    objectName: "errorPage"
    title: "Error"
    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "Error"
            font.pixelSize: 20
            color: Theme.onPrimary
        }
    }
    Label {
        anchors.centerIn: parent
        text: "Error"
    }
}
