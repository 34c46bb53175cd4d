import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// The welcome screen: a greeting with the student's name and a course search. Its buttons and
// its search have nothing to do yet.
ScreenScaffold {
    id: page
    objectName: "Home"
    fullWidth: true
    appBar.visible: false
    background: Rectangle { color: Theme.onPrimary }
    property alias controller: home

    HomeController { id: home }
    Component.onCompleted: home.start()

    BusyIndicator {
        objectName: "homeLoading"
        anchors.centerIn: parent
        visible: !home.authenticated
        running: visible
        Accessible.name: qsTr("Loading")
    }

    ColumnLayout {
        objectName: "homeBody"
        anchors.fill: parent
        visible: home.authenticated
        spacing: 0

        Rectangle {
            objectName: "homeHeader"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 40
            color: Theme.primary
            ColumnLayout {
                id: headerColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    RoundButton {
                        objectName: "profileButton"
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 10
                        padding: 0
                        topInset: 0; bottomInset: 0; leftInset: 0; rightInset: 0
                        font.pixelSize: 20
                        Material.foreground: Theme.onPrimary
                        text: "\uD83D\uDC64"
                        Material.background: Theme.onPrimaryTint
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Profile")
                        Accessible.onPressAction: clicked()
                    }
                    Item { Layout.fillWidth: true }
                    RoundButton {
                        objectName: "cartButton"
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 10
                        padding: 0
                        topInset: 0; bottomInset: 0; leftInset: 0; rightInset: 0
                        font.pixelSize: 20
                        Material.foreground: Theme.onPrimary
                        text: "\uD83D\uDED2"
                        Material.background: Theme.onPrimaryTint
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Cart")
                        Accessible.onPressAction: clicked()
                    }
                }
                Label {
                    objectName: "greeting"
                    text: qsTr("Assalam U Alikum")
                    font.pixelSize: 16
                    color: Theme.onPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                PlainLabel {
                    objectName: "userName"
                    Layout.fillWidth: true
                    text: home.userName
                    elide: Text.ElideRight
                    font.pixelSize: 26
                    font.bold: true
                    color: Theme.onPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    TextField {
                        objectName: "courseSearch"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Find Your Courses")
                        leftPadding: 40
                        color: Theme.onSurface
                        placeholderTextColor: Theme.onSurfaceVariant
                        background: Rectangle { color: Theme.surface; radius: 12 }
                        Accessible.role: Accessible.EditableText
                        Accessible.name: placeholderText
                        Label {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: "\uD83D\uDD0D"
                            color: Theme.onSurfaceVariant
                            Accessible.ignored: true
                        }
                    }
                    RoundButton {
                        objectName: "filterButton"
                        Layout.preferredWidth: 45
                        Layout.preferredHeight: 45
                        radius: 12
                        padding: 0
                        topInset: 0; bottomInset: 0; leftInset: 0; rightInset: 0
                        text: "\u2261"
                        font.pixelSize: 20
                        Material.background: Theme.surface
                        Material.foreground: Theme.accent
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Filter")
                        Accessible.onPressAction: clicked()
                    }
                }
            }
        }
        ListView {
            objectName: "homeList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: 0
        }
    }
}
