<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>UpdateClass</name>
    <message>
        <source>Update</source>
        <translation>网络更新</translation>
    </message>
    <message>
        <source>check</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>check update package</source>
        <translation>检查更新包</translation>
    </message>
    <message>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>update package</source>
        <translation>更新文件</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>make update plist </source>
        <translation>生成更新包列表 </translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>about us...</source>
        <translation>关于我们...</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Md5</source>
        <translation>检验码</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Unable to save the file %1: %2.</source>
        <translation>无法保存文件 %1：%2。</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>login...</source>
        <translation>正在登录...</translation>
    </message>
    <message>
        <source>downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>closing...</source>
        <translation>正在关闭...</translation>
    </message>
    <message>
        <source>Connect succeed.</source>
        <translation>连接成功。</translation>
    </message>
    <message>
        <source>Connect error.</source>
        <translation>连接错误。</translation>
    </message>
    <message>
        <source>Login succeed.</source>
        <translation>登录成功。</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>Not enough free space for the file %1: the installation&apos;s disk has %2 free, and %3 of it must stay free.</source>
        <translation>没有足够的可用空间存放文件 %1：安装所在的磁盘有 %2 可用，其中 %3 必须保持可用。</translation>
    </message>
    <message>
        <source>Download succeed.</source>
        <translation>下载成功。</translation>
    </message>
    <message>
        <source>Close succeed.</source>
        <translation>关闭成功。</translation>
    </message>
    <message>
        <source>Close error: %1.</source>
        <translation>关闭错误：%1。</translation>
    </message>
    <message>
        <source>Module already new version.</source>
        <translation>全有模块均为最新版本。</translation>
    </message>
    <message>
        <source>open file %1 error!</source>
        <translation>打开文件 %1 错误！</translation>
    </message>
    <message>
        <source>parse file failed at line row and column</source>
        <translation>分析文件失败在行和列</translation>
    </message>
    <message>
        <source>document is null!</source>
        <translation>文档为空！</translation>
    </message>
    <message>
        <source>The package list is not signed by the publisher.</source>
        <translation>更新包列表没有发布者的签名。</translation>
    </message>
    <message>
        <source>The package list is refused: its entry &quot;%1&quot; names no file of the installation.</source>
        <translation>更新包列表被拒绝：条目“%1”不是安装目录中的文件。</translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation>缺少 FTP 设置“%1”。</translation>
    </message>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation>密钥库中缺少 FTP 密码“%1”。</translation>
    </message>
    <message>
        <source>File [%1] does not match the package list, nothing was updated.</source>
        <translation>文件 [%1] 与包列表不符，未更新任何文件。</translation>
    </message>
    <message>
        <source>File [%1] cannot be put in place, nothing was updated.</source>
        <translation>文件 [%1] 无法放置到位，未更新任何文件。</translation>
    </message>
    <message>
        <source>File [%1] cannot be put in place, and these files replaced before it could not be put back:
%2
The updater tries again when it starts next.</source>
        <translation>文件 [%1] 无法放置到位，且在它之前已替换的以下文件未能恢复：
%2
更新程序将在下次启动时再次尝试。</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished, and no file is replaced until it is: its record %1 cannot be used.</source>
        <translation>一次中断的更新未能完成，完成之前不会替换任何文件：其记录 %1 无法使用。</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished, and no file is replaced until it is. These files could not be put back:
%1</source>
        <translation>一次中断的更新未能完成，完成之前不会替换任何文件。以下文件未能恢复：
%1</translation>
    </message>
    <message>
        <source>%1, whose old copy is kept as %2</source>
        <translation>%1，其旧文件保存为 %2</translation>
    </message>
    <message>
        <source>%1, which the update added and which could not be removed</source>
        <translation>%1，为本次更新新增的文件，无法删除</translation>
    </message>
    <message>
        <source>%1, whose old copy %2 is missing</source>
        <translation>%1，其旧文件 %2 已丢失</translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation.</source>
        <translation>文件夹 %1 不是安装目录中的文件夹。</translation>
    </message>
    <message>
        <source>Another updater is working on this installation. This updater changes nothing in it until that one is closed; then check again.</source>
        <translation>另一个更新程序正在处理此安装。在那个更新程序关闭之前，本更新程序不会更改其中的任何内容；关闭后请再次检查。</translation>
    </message>
    <message>
        <source>The updater cannot lock the installation and changes nothing in it: %1: %2.</source>
        <translation>更新程序无法锁定此安装，不会更改其中的任何内容：%1：%2。</translation>
    </message>
    <message>
        <source>File [%1] update error! Update failed.</source>
        <translation>文件 [%1] 更新错误！更新失败。</translation>
    </message>
    <message>
        <source>All file Update succeed, please affirm update by enter check again.</source>
        <translation>所有文件更新成功，请再次检查以确认更新。</translation>
    </message>
</context>
<context>
    <name>dlgMakePlist</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Md5</source>
        <translation>校验码</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>相对路径</translation>
    </message>
    <message>
        <source>dlgMakePlist</source>
        <translation>升级包生成工具</translation>
    </message>
    <message>
        <source>Welcome to use update</source>
        <translation>欢迎使用网络更新工具</translation>
    </message>
    <message>
        <source> Open select file </source>
        <translation> 打开选择文件 </translation>
    </message>
    <message>
        <source>  Attention: Please select the path of the program file.</source>
        <translation>  注意：请选择程序文件所在的路径。</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>File %1 left out: %2.</source>
        <translation>文件 %1 未列入：%2。</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>Verifying %1 on the server...</source>
        <translation>正在服务器上核对 %1...</translation>
    </message>
    <message>
        <source>File %1 changed after Make, upload stopped. Please make the package again.</source>
        <translation>文件 %1 在生成后被修改，上传已停止。请重新生成升级包。</translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation, nothing was made.</source>
        <translation>文件夹 %1 不是本安装中的文件夹，未生成任何内容。</translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation, nothing was uploaded.</source>
        <translation>文件夹 %1 不是本安装中的文件夹，未上传任何内容。</translation>
    </message>
    <message>
        <source>File %1 is larger than the %2 bytes a client may download, nothing was made.</source>
        <translation>文件 %1 大于客户端允许下载的 %2 字节，未生成任何内容。</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>all file (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Whether to delete the line?</source>
        <translation>是否删除该行？</translation>
    </message>
    <message>
        <source>Whether to delete all line?</source>
        <translation>是否删除所有行？</translation>
    </message>
    <message>
        <source>No files, cann&apos;t make.</source>
        <translation>没有文件，无法生成。</translation>
    </message>
    <message>
        <source>The signing key &quot;%1&quot; is missing from the secret store, nothing was made.</source>
        <translation>密钥库中缺少签名密钥“%1”，未生成任何文件。</translation>
    </message>
    <message>
        <source>Folder %1 create failed.</source>
        <translation>创建文件夹 %1 失败。</translation>
    </message>
    <message>
        <source>Remove %1 failed.</source>
        <translation>删除 %1 失败。</translation>
    </message>
    <message>
        <source>Create %1 failed.</source>
        <translation>创建 %1 失败。</translation>
    </message>
    <message>
        <source>Update package contents make failed.</source>
        <translation>升级包内容生成失败。</translation>
    </message>
    <message>
        <source>Have not need to be update package.</source>
        <translation>没有需要升级的文件。</translation>
    </message>
    <message>
        <source>Update package make succeed, can upload.</source>
        <translation>升级包生成成功，可以上传。</translation>
    </message>
    <message>
        <source>Not found RemotePlist [%1].</source>
        <translation>未找到远程包列表 [%1]。</translation>
    </message>
    <message>
        <source>Write %1, %2 failed.</source>
        <translation>写入 %1，%2 失败。</translation>
    </message>
    <message>
        <source>open file %1 error!</source>
        <translation>打开文件 %1 错误！</translation>
    </message>
    <message>
        <source>parse file failed at line row and column</source>
        <translation>分析文件失败在行和列</translation>
    </message>
    <message>
        <source>document is null!</source>
        <translation>文档为空！</translation>
    </message>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation>密钥库中缺少 FTP 密码“%1”。</translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation>缺少 FTP 设置“%1”。</translation>
    </message>
    <message>
        <source>Can&apos;t readonly open file %1: %2.</source>
        <translation>无法以只读方式打开文件 %1：%2。</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>login...</source>
        <translation>正在登录...</translation>
    </message>
    <message>
        <source>uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>closing...</source>
        <translation>正在关闭...</translation>
    </message>
    <message>
        <source>Connect error.</source>
        <translation>连接错误。</translation>
    </message>
    <message>
        <source>Connect succeed.</source>
        <translation>连接成功。</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>Login succeed.</source>
        <translation>登录成功。</translation>
    </message>
    <message>
        <source>Upload succeed.</source>
        <translation>上传成功。</translation>
    </message>
    <message>
        <source>Close error: %1.</source>
        <translation>关闭错误：%1。</translation>
    </message>
    <message>
        <source>Close succeed.</source>
        <translation>关闭成功。</translation>
    </message>
</context>
<context>
    <name>dlgPasswd</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>No maker password is set.</source>
        <translation>未设置升级包生成工具的密码。</translation>
    </message>
    <message>
        <source>Password error! Please input again.</source>
        <translation>密码错误！请重新输入。</translation>
    </message>
</context>
<context>
    <name>dlgAbout</name>
    <message>
        <source>dlgAbout</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>作者：</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Morwick engineering team</source>
        <translation>Morwick 工程团队</translation>
    </message>
    <message>
        <source>1.0.0</source>
        <translation>1.0.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source> Version Description</source>
        <translation> 版本说明</translation>
    </message>
    <message>
        <source> &gt; Update application and other software package.</source>
        <translation> &gt; 更新应用程序及其他软件包。</translation>
    </message>
    <message>
        <source> &gt; Remote update package and package list manange.</source>
        <translation> &gt; 远程升级包及包列表管理。</translation>
    </message>
    <message>
        <source> &gt; Chinese and English switch.</source>
        <translation> &gt; 中英文切换。</translation>
    </message>
</context>
<context>
    <name>dlgSetting</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>中文（简体）</translation>
    </message>
    <message>
        <source>English American</source>
        <translation>英语（美国）</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>passwdLineEdit</name>
    <message>
        <source>please input password...</source>
        <translation>请输入密码...</translation>
    </message>
</context>
<context>
    <name>FtpAccount</name>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation>密钥库中缺少 FTP 密码“%1”。</translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation>缺少 FTP 设置“%1”。</translation>
    </message>
</context>
<context>
    <name>QFtp</name>
    <message>
        <source>Connecting to host failed: timed out</source>
        <translation>连接主机失败：超时</translation>
    </message>
    <message>
        <source>Connecting to host failed: %1</source>
        <translation>连接主机失败：%1</translation>
    </message>
    <message>
        <source>Invalid character in the command&apos;s argument</source>
        <translation>命令的参数中有无效字符</translation>
    </message>
    <message>
        <source>Downloading file failed: the local file is not open for writing</source>
        <translation>下载文件失败：本地文件未以写入方式打开</translation>
    </message>
    <message>
        <source>Uploading file failed: the local file is not open for reading</source>
        <translation>上传文件失败：本地文件未以读取方式打开</translation>
    </message>
    <message>
        <source>The remote file name must be a bare file name</source>
        <translation>远程文件名必须是不带路径的文件名</translation>
    </message>
    <message>
        <source>The FTP client could not be set up</source>
        <translation>无法建立 FTP 客户端</translation>
    </message>
    <message>
        <source>Invalid host name</source>
        <translation>无效的主机名</translation>
    </message>
    <message>
        <source>The FTP client could not start the command</source>
        <translation>FTP 客户端无法开始执行该命令</translation>
    </message>
    <message>
        <source>Downloading file failed: %1 is larger than the %2 bytes allowed</source>
        <translation>下载文件失败：%1 大于允许的 %2 字节</translation>
    </message>
    <message>
        <source>Downloading file failed: the local file could not be written</source>
        <translation>下载文件失败：无法写入本地文件</translation>
    </message>
    <message>
        <source>Uploading file failed: the local file could not be read</source>
        <translation>上传文件失败：无法读取本地文件</translation>
    </message>
    <message>
        <source>Login failed: %1</source>
        <translation>登录失败：%1</translation>
    </message>
    <message>
        <source>Changing folder failed: %1</source>
        <translation>切换文件夹失败：%1</translation>
    </message>
    <message>
        <source>Downloading file failed: %1</source>
        <translation>下载文件失败：%1</translation>
    </message>
    <message>
        <source>Uploading file failed: %1</source>
        <translation>上传文件失败：%1</translation>
    </message>
    <message>
        <source>FTP command failed: %1</source>
        <translation>FTP 命令失败：%1</translation>
    </message>
</context>
</TS>
