pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// The first-run carousel: the page area (the animation placeholder, cross-faded, and the
// page's title), one indicator bar per page, "Browse" and "Login".
ScreenScaffold {
    id: page
    objectName: "Onboarding"
    fullWidth: true
    appBar.visible: false
    background: Rectangle { color: Theme.background }
    property alias controller: carousel

    OnboardingController { id: carousel }
    Component.onCompleted: carousel.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Item {
            objectName: "pageArea"
            Layout.fillWidth: true
            Layout.preferredHeight: page.height * 0.75 - 24

            Item {
                id: animationArea
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: titleLabel.top; bottomMargin: 16 }
                Repeater {
                    model: carousel.pages
                    delegate: Label {
                        id: placeholder
                        required property var modelData
                        required property int index
                        objectName: "animation_" + placeholder.modelData.id
                        anchors.centerIn: parent
                        text: qsTr("Animation %1").arg(placeholder.modelData.id)
                        font.pixelSize: 28
                        color: Theme.onBackground
                        opacity: placeholder.index === carousel.currentPage ? 1 : 0
                        visible: placeholder.opacity > 0 || placeholder.index === carousel.currentPage
                        Behavior on opacity { NumberAnimation { duration: 500 } }
                        Accessible.role: Accessible.StaticText
                        Accessible.name: placeholder.text
                    }
                }
            }
            Label {
                id: titleLabel
                objectName: "pageTitle"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                text: carousel.currentTitle
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 32
                font.bold: true
                color: Theme.onBackground
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Row {
            objectName: "indicatorBars"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Repeater {
                model: carousel.pages
                delegate: AbstractButton {
                    id: bar
                    required property var modelData
                    required property int index
                    readonly property bool current: bar.index === carousel.currentPage
                    objectName: "indicator_" + bar.index
                    width: bar.current ? 36 : 18
                    height: 24
                    focusPolicy: Qt.StrongFocus
                    onClicked: carousel.showPage(bar.modelData.id - 1)
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Page %1").arg(bar.modelData.id)
                    Accessible.onPressAction: bar.clicked()
                    Behavior on width { NumberAnimation { duration: 200 } }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 8
                        radius: 4
                        color: bar.current ? Theme.accent : Theme.controlOutline
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 600
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            OutlinedButton {
                objectName: "browseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Browse")
                onClicked: carousel.browse()
            }
            PrimaryButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Login")
                onClicked: carousel.login()
            }
        }
    }
}
