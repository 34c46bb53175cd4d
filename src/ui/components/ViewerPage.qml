import QtQuick
import QtQuick.Controls
import Quillbrook

// The page of a viewer (video, PDF, web page): the scaffold at full width with a thin progress
// line under the app bar while `loading`. The viewer itself is the page's content.
ScreenScaffold {
    id: viewer
    property bool loading: false
    fullWidth: true

    MyLinearProgressIndicator {
        z: 1
        width: parent.width
        visible: viewer.loading
    }
}
