import QtQuick
import QtQuick.Controls
import Quillbrook

// App bar of the edit-profile screen: logo on desktop widths, rounded bottom and title elsewhere.
Rectangle {
    id: bar
    property real screenWidth: width
    readonly property bool desktop: screenWidth >= Breakpoints.desktopWidth
    implicitHeight: 56
    color: Theme.primary
    radius: desktop ? 0 : 16

    // Square off the top corners when the bottom ones are rounded.
    Rectangle {
        visible: !bar.desktop
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: bar.radius
        color: bar.color
    }
    Image {
        visible: bar.desktop
        anchors.centerIn: parent
        height: 36
        fillMode: Image.PreserveAspectFit
        source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
        Accessible.role: Accessible.Graphic
        Accessible.name: MyApp.title
    }
    Label {
        visible: !bar.desktop
        anchors.centerIn: parent
        text: qsTr("Edit Profile")
        color: Theme.onPrimary
        font.pixelSize: 20
        Accessible.role: Accessible.Heading
    }
}
