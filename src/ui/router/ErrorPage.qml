import QtQuick
import QtQuick.Controls
import Quillbrook

ScreenScaffold {
    objectName: "errorPage"
    title: qsTr("Error")
    fullWidth: true
    showBack: false
    appBar.centredTitle: true
    appBar.raised: true
    Label {
        anchors.centerIn: parent
        text: qsTr("Error")
    }
}
