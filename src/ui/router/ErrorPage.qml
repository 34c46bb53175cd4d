import QtQuick
import QtQuick.Controls
import Quillbrook

Page {
    objectName: "errorPage"
    title: qsTr("Error")
    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: qsTr("Error")
            font.pixelSize: 20
            color: Theme.onPrimary
        }
    }
    Label {
        anchors.centerIn: parent
        text: qsTr("Error")
    }
}
