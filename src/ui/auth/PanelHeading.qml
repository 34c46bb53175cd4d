import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// The top of every code-screen panel: the logo and the panel's bold, centred title.
ColumnLayout {
    property string title
    spacing: 16
    Image {
        objectName: "App_Logo"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 120
        Layout.preferredHeight: 120
        source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
        fillMode: Image.PreserveAspectFit
        Accessible.role: Accessible.Graphic
        Accessible.name: MyApp.title
    }
    Label {
        objectName: "panelTitle"
        Layout.fillWidth: true // lets the heading take the panel's width, so both centre
        wrapMode: Text.WordWrap
        text: parent.title
        font.pixelSize: 22
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        color: Theme.onBackground
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
