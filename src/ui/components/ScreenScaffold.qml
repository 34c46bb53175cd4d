import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// The frame of a screen: an app bar (back where the stack allows it, the title, `actions`),
// the content centred and at most Breakpoints.maxContentWidth wide (or the full width), and
// the loading, failed (with "Retry") and empty states, switched by `loadState`, a
// ScreenController.LoadState. Below desktop widths `roundedAppBar` rounds the bar's lower
// corners; at desktop widths `logoOnDesktop` shows the logo in place of the title.
Page {
    id: scaffold
    property bool showBack: Navigator.depth > 1
    property bool fullWidth: false
    property bool roundedAppBar: false
    property bool logoOnDesktop: false
    readonly property bool desktopLayout: width >= Breakpoints.desktopWidth
    property int loadState: ScreenController.LoadState.Loaded
    property string emptyText
    property alias actions: actionRow.data
    default property alias content: body.data
    signal retry()

    background: Rectangle { color: Theme.background }

    header: ToolBar {
        objectName: "scaffoldAppBar"
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
        background: Rectangle {
            color: Theme.primary
            radius: scaffold.roundedAppBar && !scaffold.desktopLayout ? 16 : 0
            // Only the lower corners are rounded.
            Rectangle {
                visible: parent.radius > 0
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: parent.radius
                color: parent.color
            }
        }
        RowLayout {
            anchors.fill: parent
            spacing: 4
            ToolButton {
                objectName: "backButton"
                visible: scaffold.showBack
                text: "\u2190"
                font.pixelSize: 20
                onClicked: Navigator.pop()
                Accessible.name: qsTr("Back")
                Accessible.onPressAction: clicked()
            }
            Image {
                id: scaffoldLogo
                objectName: "scaffoldLogo"
                visible: scaffold.logoOnDesktop && scaffold.desktopLayout
                Layout.leftMargin: scaffold.showBack ? 0 : 16
                Layout.preferredHeight: 36
                Layout.preferredWidth: 36 * sourceSize.width / Math.max(1, sourceSize.height)
                fillMode: Image.PreserveAspectFit
                source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
                Accessible.role: Accessible.Graphic
                Accessible.name: MyApp.title
            }
            Item { visible: scaffoldLogo.visible; Layout.fillWidth: true }
            PlainLabel {
                objectName: "scaffoldTitle"
                visible: !(scaffold.logoOnDesktop && scaffold.desktopLayout)
                Layout.fillWidth: true
                Layout.leftMargin: scaffold.showBack ? 0 : 16
                text: scaffold.title
                font.pixelSize: 20
                elide: Label.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                id: actionRow
                Layout.rightMargin: 8
            }
        }
    }

    Item {
        id: body
        objectName: "scaffoldContent"
        anchors.horizontalCenter: parent.horizontalCenter
        width: scaffold.fullWidth ? parent.width : Math.min(parent.width, Breakpoints.maxContentWidth)
        height: parent.height
        visible: scaffold.loadState === ScreenController.LoadState.Loaded
    }
    Loading {
        objectName: "scaffoldLoading"
        anchors.fill: parent
        visible: scaffold.loadState === ScreenController.LoadState.Loading
    }
    ConnectionFailedUI {
        anchors.fill: parent
        visible: scaffold.loadState === ScreenController.LoadState.ConnectionFailed
        onRetry: scaffold.retry()
    }
    Label {
        objectName: "scaffoldEmpty"
        anchors.centerIn: parent
        visible: scaffold.loadState === ScreenController.LoadState.Empty && text !== ""
        text: scaffold.emptyText
        color: Theme.onBackground
    }
}
