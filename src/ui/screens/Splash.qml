import QtQuick
import QtQuick.Controls
import Quillbrook

Page {
    objectName: "Splash"
    background: Rectangle { color: Theme.background }

    Image {
        objectName: "App_Logo"
        anchors.centerIn: parent
        source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
        width: Math.min(parent.width * 0.4, 220)
        height: width
        fillMode: Image.PreserveAspectFit
        Accessible.role: Accessible.Graphic
        Accessible.name: MyApp.title
    }
}
