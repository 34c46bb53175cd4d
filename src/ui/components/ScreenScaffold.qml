import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The frame of a screen: an app bar (back where the stack allows it, the title, `actions`),
// the content centred and at most Breakpoints.maxContentWidth wide (or the full width), and
// the loading, failed (with "Retry") and empty states, switched by `loadState`, a
// ScreenController.LoadState, in a StateView (`contentStates`, `loadingView`, `emptyView` and
// `otherView` are its own). Below desktop widths `roundedAppBar` rounds the bar's lower
// corners; at desktop widths `logoOnDesktop` shows the logo in place of the title. `appBar` is
// the AppBar for the other variants (a centred title, tabs under it, a bare bar or none).
Page {
    id: scaffold
    property bool showBack: Navigator.depth > 1
    property bool fullWidth: false
    property bool roundedAppBar: false
    property bool logoOnDesktop: false
    property int loadState: ScreenController.LoadState.Loaded
    property string emptyText
    property alias actions: appBar.actions
    property alias appBar: appBar
    property alias appBarBelow: appBar.below
    property alias contentStates: body.contentStates
    property alias loadingView: body.loadingView
    property alias emptyView: body.emptyView
    property alias otherView: body.otherView
    default property alias content: body.content
    signal retry()

    background: Rectangle { color: Theme.background }

    header: AppBar {
        id: appBar
        objectName: "scaffoldAppBar"
        names: "scaffold"
        title: scaffold.title
        showBack: scaffold.showBack
        rounded: scaffold.roundedAppBar
        logoOnDesktop: scaffold.logoOnDesktop
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
    }

    StateView {
        id: body
        names: "scaffold"
        anchors.horizontalCenter: parent.horizontalCenter
        width: scaffold.fullWidth ? parent.width : Math.min(parent.width, Breakpoints.maxContentWidth)
        height: parent.height
        loadState: scaffold.loadState
        emptyText: scaffold.emptyText
        onRetry: scaffold.retry()
    }
}
