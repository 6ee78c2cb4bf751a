<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DlgAbout</name>
    <message>
        <source>About ...</source>
        <translation>关于 ...</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>作者：</translation>
    </message>
    <message>
        <source>Morwick engineering team</source>
        <translation>Morwick 工程团队</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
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
        <source> &gt; Added: File drag and drop function.</source>
        <translation> &gt; 新增：文件拖放打开功能。</translation>
    </message>
    <message>
        <source> &gt; Optimization: The file is loaded, the progress has been completed, the file has not yet completed initial platform problem.</source>
        <translation> &gt; 优化：文件加载进度已完成而文件尚未完成初始化的问题。</translation>
    </message>
    <message>
        <source> History Version 1.0.1</source>
        <translation> 历史版本 1.0.1</translation>
    </message>
    <message>
        <source> &gt; Fixed: When the new device DataTypesTemplate comparative lack of DAType, DOType, LNodeType problem.</source>
        <translation> &gt; 修复：新装置数据类型模板比较时缺少 DAType、DOType、LNodeType 的问题。</translation>
    </message>
    <message>
        <source> &gt; Fixed: the string '&lt;' and '&gt;', '"', '&amp;' character escaping problems.</source>
        <translation> &gt; 修复：字符串中 '&lt;'、'&gt;'、'"'、'&amp;' 字符的转义问题。</translation>
    </message>
    <message>
        <source> &gt; Fixed: some modification operations to save the problem.</source>
        <translation> &gt; 修复：部分修改操作无法保存的问题。</translation>
    </message>
    <message>
        <source> &gt; Added: FCDA instantiation display function.</source>
        <translation> &gt; 新增：FCDA 实例化显示功能。</translation>
    </message>
    <message>
        <source> History Version 1.0.0</source>
        <translation> 历史版本 1.0.0</translation>
    </message>
    <message>
        <source> &gt; SCD,ICD,CID,XML IEC61850 format file edit.</source>
        <translation> &gt; SCD、ICD、CID、XML 等 IEC61850 格式文件编辑。</translation>
    </message>
    <message>
        <source> &gt; File semantic and DataTypeTemplate check.</source>
        <translation> &gt; 文件语义检验与数据类型模板检验。</translation>
    </message>
    <message>
        <source> &gt; Import ICD file.</source>
        <translation> &gt; 导入ICD文件。</translation>
    </message>
    <message>
        <source> &gt; Unified format of the log output.</source>
        <translation> &gt; 统一格式的日志输出。</translation>
    </message>
    <message>
        <source> &gt; Chinese and English switch.</source>
        <translation> &gt; 中英文切换。</translation>
    </message>
</context>
<context>
    <name>DlgCompareXml</name>
    <message>
        <source>Xml Compare</source>
        <translation>XML 比较</translation>
    </message>
    <message>
        <source>ICD -</source>
        <translation>ICD -</translation>
    </message>
    <message>
        <source>SCD -</source>
        <translation>SCD -</translation>
    </message>
</context>
<context>
    <name>DlgEmail</name>
    <message>
        <source>Feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>Questions or Suggestions</source>
        <translation>问题或建议</translation>
    </message>
    <message>
        <source>Please input your name</source>
        <translation>请输入您的姓名</translation>
    </message>
    <message>
        <source>Please input your email address</source>
        <translation>请输入您的邮箱地址</translation>
    </message>
    <message>
        <source>If you want to reply, please fill in</source>
        <translation>如需回复，请填写</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>发送(&amp;S)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Please enter questions or suggestions the content.</source>
        <translation>请输入问题或建议的内容。</translation>
    </message>
    <message>
        <source>Please enter your name.</source>
        <translation>请输入您的姓名。</translation>
    </message>
    <message>
        <source>SMTP connect failed.</source>
        <translation>SMTP 连接失败。</translation>
    </message>
    <message>
        <source>Login failed.</source>
        <translation>登录失败。</translation>
    </message>
    <message>
        <source>Send email failed, Please check the network is normal.</source>
        <translation>邮件发送失败，请检查网络是否正常。</translation>
    </message>
    <message>
        <source>Send email succeed, Thank you for your support.</source>
        <translation>邮件发送成功，感谢您的支持。</translation>
    </message>
</context>
<context>
    <name>DlgPrefixName</name>
    <message>
        <source>DlgPrefixName</source>
        <translation>前缀名称</translation>
    </message>
    <message>
        <source>Prefix Name:</source>
        <translation>前缀名称：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Please enter the content.</source>
        <translation>请输入内容。</translation>
    </message>
</context>
<context>
    <name>DlgProperty</name>
    <message>
        <source>Property Editor</source>
        <translation>属性编辑</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source> Yellow is required </source>
        <translation> 黄色为必需项 </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>[%1] is required key, Value can't be empty.</source>
        <translation>[%1] 为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>The item should be unique. The key fields: %1.</source>
        <translation>此项应唯一。关键字段：%1。</translation>
    </message>
    <message>
        <source>New Item %1</source>
        <translation>新建项 %1</translation>
    </message>
</context>
<context>
    <name>DlgSetting</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English American</source>
        <translation>English American</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>DlgXmlView</name>
    <message>
        <source>Xml View</source>
        <translation>XML 视图</translation>
    </message>
</context>
<context>
    <name>MenuLoader</name>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>插入 %1</translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation>导入ICD文件</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Insert </source>
        <translation>插入 </translation>
    </message>
    <message>
        <source>Copy %1 successfully.</source>
        <translation>复制 %1 成功。</translation>
    </message>
    <message>
        <source>Modify record: Cut %1 successfully.</source>
        <translation>修改记录：剪切 %1 成功。</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Do you really want to delete [%1] ?</source>
        <translation>确定要删除 [%1] 吗？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Modify record: Delete %1 successfully.</source>
        <translation>修改记录：删除 %1 成功。</translation>
    </message>
    <message>
        <source>Modify record: %1 move up.</source>
        <translation>修改记录：%1 上移。</translation>
    </message>
    <message>
        <source>Modify record: %1 move down.</source>
        <translation>修改记录：%1 下移。</translation>
    </message>
    <message>
        <source>Modify record: Paste %1 successfully.</source>
        <translation>修改记录：粘贴 %1 成功。</translation>
    </message>
    <message>
        <source>Can't copy [%1] under [%2].</source>
        <translation>不能将 [%1] 复制到 [%2] 之下。</translation>
    </message>
    <message>
        <source>Modify record: Insert %1 successfully.</source>
        <translation>修改记录：插入 %1 成功。</translation>
    </message>
</context>
<context>
    <name>QIpAddressEditItem</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>%1 is not acceptable value.
Please input the value bewteen 0 with 255.</source>
        <translation>%1 不是可接受的值。
请输入 0 到 255 之间的值。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>SCL Schema file load succeed.</source>
        <translation>SCL Schema 文件加载成功。</translation>
    </message>
    <message>
        <source>SCL Schema file load failed: %1 of %2 files read.</source>
        <translation>SCL Schema 文件加载失败：%2 个文件中读取了 %1 个。</translation>
    </message>
    <message>
        <source>[Semantic check]Check SubNetwork name = %1 type = %2 ......</source>
        <translation>[Semantic check]检验 SubNetwork name = %1 type = %2 ......</translation>
    </message>
    <message>
        <source>[Semantic check]Check IED name = %1 desc = %2 ......</source>
        <translation>[Semantic check]检验 IED name = %1 desc = %2 ......</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1.</source>
        <translation>[Semantic check]|--错误: %1。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4) the same.</source>
        <translation>[Semantic check]|--错误: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4) 相同。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) the same.</source>
        <translation>[Semantic check]|--错误: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) 相同。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) the same.</source>
        <translation>[Semantic check]|--错误: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) 相同。</translation>
    </message>
    <message>
        <source>ConnectedAP iedName = %1 is an invalid IED for reference!</source>
        <translation>ConnectedAP iedName = %1 引用的 IED 无效！</translation>
    </message>
    <message>
        <source>ConnectedAP apName = %1 in %2 is an invalid accessPoint for reference!</source>
        <translation>%2 中 ConnectedAP apName = %1 引用的访问点无效！</translation>
    </message>
    <message>
        <source>Address IP = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3, apName = %4) and </source>
        <translation>Address IP = %1 重复！(SubNetwork name = %2, ConnectedAP iedName = %3, apName = %4) 与 </translation>
    </message>
    <message>
        <source>Address MAC-Address = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) and </source>
        <translation>Address MAC-Address = %1 重复！(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) 与 </translation>
    </message>
    <message>
        <source>Address APPID = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) and </source>
        <translation>Address APPID = %1 重复！(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) 与 </translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1.</source>
        <translation>[Semantic check]|--告警 : %1。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max no exist or non-numeric.</source>
        <translation>[Semantic check]|--告警 : %1 max 不存在或不是数字。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max Value less than 10 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, ReportControl name = %6 confRev = %7 rptID = %8).</source>
        <translation>[Semantic check]|--告警 : %1 max 值小于 10 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, ReportControl name = %6 confRev = %7 rptID = %8)。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max Value less than 10.</source>
        <translation>[Semantic check]|--告警 : %1 max 值小于 10。</translation>
    </message>
    <message>
        <source>IED name = %1 repetition! (IED name = %2, desc = %3) and (IED name = %4, desc = %5) the same</source>
        <translation>IED name = %1 重复！(IED name = %2, desc = %3) 与 (IED name = %4, desc = %5) 相同</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 lnClass = %2,lnType = %3 inst = %4 is an invalid %5 for reference! (AccessPoint name = %6, LDevice inst = %7)</source>
        <translation>[Semantic check]|--错误: %1 lnClass = %2,lnType = %3 inst = %4 引用的 %5 无效！(AccessPoint name = %6, LDevice inst = %7)</translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, desc = %7) the same.</source>
        <translation>[Semantic check]|--告警 : %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, desc = %7) 相同。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6) %7.</source>
        <translation>[Semantic check]|--错误: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6) %7。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, %7) %8.</source>
        <translation>[Semantic check]|--错误: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, %7) %8。</translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : FCDA %1 repetition! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, DataSet = %7).</source>
        <translation>[Semantic check]|--告警 : FCDA %1 重复！(AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, DataSet = %7)。</translation>
    </message>
    <message>
        <source>DataSet name = %1 repetition! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, desc = %6) and </source>
        <translation>DataSet name = %1 重复！(AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, desc = %6) 与 </translation>
    </message>
    <message>
        <source>FCDA's ldInst = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</source>
        <translation>FCDA 的 ldInst = %1 引用无效！(AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</translation>
    </message>
    <message>
        <source>FCDA's lnClass = %1,lnInst = %2,prefix = %3 invalid reference! (AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7, DataSet name = %8)</source>
        <translation>FCDA 的 lnClass = %1,lnInst = %2,prefix = %3 引用无效！(AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7, DataSet name = %8)</translation>
    </message>
    <message>
        <source>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</source>
        <translation>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</translation>
    </message>
    <message>
        <source>ExtRef's iedName = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation>ExtRef 的 iedName = %1 引用无效！(AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</translation>
    </message>
    <message>
        <source>ExtRef's ldInst = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation>ExtRef 的 ldInst = %1 引用无效！(AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</translation>
    </message>
    <message>
        <source>ExtRef's lnClass = %1,lnInst = %2,prefix = %3 invalid reference! (AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7)</source>
        <translation>ExtRef 的 lnClass = %1,lnInst = %2,prefix = %3 引用无效！(AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7)</translation>
    </message>
    <message>
        <source>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</translation>
    </message>
    <message>
        <source>ExtRef's doName = %1 invalid reference!</source>
        <translation>ExtRef 的 doName = %1 引用无效！</translation>
    </message>
    <message>
        <source>FCDA's doName = %1 invalid reference!</source>
        <translation>FCDA 的 doName = %1 引用无效！</translation>
    </message>
    <message>
        <source>ExtRef's doName = %1's SDO = %2 invalid reference!</source>
        <translation>ExtRef 的 doName = %1 的 SDO = %2 引用无效！</translation>
    </message>
    <message>
        <source>FCDA's doName = %1's SDO = %2 invalid reference!</source>
        <translation>FCDA 的 doName = %1 的 SDO = %2 引用无效！</translation>
    </message>
    <message>
        <source>ExtRef's daName = %1 invalid reference!</source>
        <translation>ExtRef 的 daName = %1 引用无效！</translation>
    </message>
    <message>
        <source>FCDA's daName = %1 invalid reference!</source>
        <translation>FCDA 的 daName = %1 引用无效！</translation>
    </message>
    <message>
        <source>ExtRef's daName = %1's DA name = %2 fc = %3 type = %4 invalid reference!</source>
        <translation>ExtRef 的 daName = %1 的 DA name = %2 fc = %3 type = %4 引用无效！</translation>
    </message>
    <message>
        <source>FCDA's daName = %1's DA name = %2 fc = %3 type = %4 invalid reference!</source>
        <translation>FCDA 的 daName = %1 的 DA name = %2 fc = %3 type = %4 引用无效！</translation>
    </message>
    <message>
        <source>ExtRef's daName = %1's BDA = %2 invalid reference!</source>
        <translation>ExtRef 的 daName = %1 的 BDA = %2 引用无效！</translation>
    </message>
    <message>
        <source>FCDA's daName = %1's BDA = %2 invalid reference!</source>
        <translation>FCDA 的 daName = %1 的 BDA = %2 引用无效！</translation>
    </message>
    <message>
        <source>DOI name = %1 invalid reference.</source>
        <translation>DOI name = %1 引用无效。</translation>
    </message>
    <message>
        <source>DOI name = %1 </source>
        <translation>DOI name = %1 </translation>
    </message>
    <message>
        <source>%1 name = %2 </source>
        <translation>%1 name = %2 </translation>
    </message>
    <message>
        <source>%1 name = %2 invalid reference</source>
        <translation>%1 name = %2 引用无效</translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]Check %1 ......</source>
        <translation>[DataTypeTemplates check]检验 %1 ......</translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]%1 id = %2 unused, this %1 will be deleted.</source>
        <translation>[DataTypeTemplates check]%1 id = %2 未被使用，此 %1 将被删除。</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>未定义</translation>
    </message>
    <message>
        <source>ReadOnly open file %1 failed.</source>
        <translation>只读打开文件 %1 失败。</translation>
    </message>
    <message>
        <source>Save file %1 open operate failed.</source>
        <translation>保存文件 %1 时打开操作失败。</translation>
    </message>
    <message>
        <source>[Schema check]ReadOnly open file %1 failed.</source>
        <translation>[Schema check]只读打开文件 %1 失败。</translation>
    </message>
    <message>
        <source>[Schema check]XSD File %1:%2 is not well-formed: %3</source>
        <translation>[Schema check]XSD 文件 %1:%2 格式不正确：%3</translation>
    </message>
</context>
<context>
    <name>Varnel</name>
    <message>
        <source>Filter ied name or description</source>
        <translation>按 IED 名称或描述过滤</translation>
    </message>
    <message>
        <source>Filter types id</source>
        <translation>按类型 id 过滤</translation>
    </message>
    <message>
        <source>Log Browser</source>
        <translation>日志浏览</translation>
    </message>
    <message>
        <source>Modify record</source>
        <translation>修改记录</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Subsequent versions will be open in this function.</source>
        <translation>此功能将在后续版本中开放。</translation>
    </message>
    <message>
        <source>Please wait, Semantic checking ......</source>
        <translation>请稍候，正在进行语义检验 ......</translation>
    </message>
    <message>
        <source>[Semantic check]================= SCL Semantic check start =================</source>
        <translation>[Semantic check]================= SCL 语义检验开始 =================</translation>
    </message>
    <message>
        <source>SCL Semantic check successfully!</source>
        <translation>SCL 语义检验成功！</translation>
    </message>
    <message>
        <source>SCL Semantic check failed!</source>
        <translation>SCL 语义检验失败！</translation>
    </message>
    <message>
        <source>[Semantic check]================= SCL Semantic check end ===================</source>
        <translation>[Semantic check]================= SCL 语义检验结束 ===================</translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]================= SCL DataTypeTemplates check start =================</source>
        <translation>[DataTypeTemplates check]================= SCL 数据类型模板检验开始 =================</translation>
    </message>
    <message>
        <source>SCL DataTypeTemplates check successfully!</source>
        <translation>SCL 数据类型模板检验成功！</translation>
    </message>
    <message>
        <source>SCL DataTypeTemplates check failed!</source>
        <translation>SCL 数据类型模板检验失败！</translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]================= SCL DataTypeTemplates check end ===================</source>
        <translation>[DataTypeTemplates check]================= SCL 数据类型模板检验结束 ===================</translation>
    </message>
    <message>
        <source>Check Browser</source>
        <translation>检验浏览</translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation>导入ICD文件</translation>
    </message>
    <message>
        <source>SCD files(*.scd);;CID files(*.cid);;ICD files(*.icd);;XML files(*.xml);;All files(*.*)</source>
        <translation>SCD 文件(*.scd);;CID 文件(*.cid);;ICD 文件(*.icd);;XML 文件(*.xml);;所有文件(*.*)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>SCL files(*.scd *.cid *.icd);;SCD files(*.scd);;CID files(*.cid);;ICD files(*.icd);;XML files(*.xml);;All files(*.*)</source>
        <translation>SCL 文件(*.scd *.cid *.icd);;SCD 文件(*.scd);;CID 文件(*.cid);;ICD 文件(*.icd);;XML 文件(*.xml);;所有文件(*.*)</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>新建文件</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>File %1 no exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>Open file %1 succeed.</source>
        <translation>打开文件 %1 成功。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Please wait, SCL file parsing ......</source>
        <translation>请稍候，正在解析 SCL 文件 ......</translation>
    </message>
    <message>
        <source>Open file %1 failed.</source>
        <translation>打开文件 %1 失败。</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>New file %1 failed.</source>
        <translation>新建文件 %1 失败。</translation>
    </message>
    <message>
        <source>New file %1 succeed.</source>
        <translation>新建文件 %1 成功。</translation>
    </message>
    <message>
        <source>Please wait, SCL file saving ......</source>
        <translation>请稍候，正在保存 SCL 文件 ......</translation>
    </message>
    <message>
        <source>Save file %1 succeed.</source>
        <translation>保存文件 %1 成功。</translation>
    </message>
    <message>
        <source>Content has changed, whether to need to save ?</source>
        <translation>内容已更改，是否需要保存？</translation>
    </message>
    <message>
        <source>Close file %1 succeed.</source>
        <translation>关闭文件 %1 成功。</translation>
    </message>
    <message>
        <source>recent file action get failed.</source>
        <translation>获取最近文件操作失败。</translation>
    </message>
    <message>
        <source>Do you want to quit the application ?</source>
        <translation>是否退出应用程序？</translation>
    </message>
    <message>
        <source>Not found drag and drop file.</source>
        <translation>未找到拖放的文件。</translation>
    </message>
    <message>
        <source>Drag and drop file number can not be more than 1.</source>
        <translation>拖放的文件数量不能超过 1 个。</translation>
    </message>
    <message>
        <source>Please drag and drop the SCL file.</source>
        <translation>请拖放 SCL 文件。</translation>
    </message>
</context>
<context>
    <name>VarnelClass</name>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Options(&amp;O)</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>mainToolBar</source>
        <translation>主工具栏</translation>
    </message>
    <message>
        <source>SCL Browser</source>
        <translation>SCL 浏览</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检验</translation>
    </message>
    <message>
        <source>Attribute ( yellow is required )</source>
        <translation>属性（黄色为必需项）</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>DataTypeTemplates Browser</source>
        <translation>数据类型模板浏览</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>实例</translation>
    </message>
    <message>
        <source>New(&amp;N)</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>new file</source>
        <translation>新建文件</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Open(&amp;O)...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save as(&amp;A)</source>
        <translation>另存为(&amp;A)</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Close(&amp;C)</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>close file</source>
        <translation>关闭文件</translation>
    </message>
    <message>
        <source>Quit(&amp;Q)</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>SCL Browse(&amp;S)</source>
        <translation>SCL 浏览(&amp;S)</translation>
    </message>
    <message>
        <source>SCL</source>
        <translation>SCL</translation>
    </message>
    <message>
        <source>SCL Browse</source>
        <translation>SCL 浏览</translation>
    </message>
    <message>
        <source>Log Browse(&amp;L)</source>
        <translation>日志浏览(&amp;L)</translation>
    </message>
    <message>
        <source>Log Browse</source>
        <translation>日志浏览</translation>
    </message>
    <message>
        <source>Attribute Browse(&amp;A)</source>
        <translation>属性浏览(&amp;A)</translation>
    </message>
    <message>
        <source>Attr</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>DataTypeTemplates Browse(&amp;D)</source>
        <translation>数据类型模板浏览(&amp;D)</translation>
    </message>
    <message>
        <source>DataTypeTemplates Browse</source>
        <translation>数据类型模板浏览</translation>
    </message>
    <message>
        <source>Instance Browse(&amp;I)</source>
        <translation>实例浏览(&amp;I)</translation>
    </message>
    <message>
        <source>instance</source>
        <translation>实例</translation>
    </message>
    <message>
        <source>Import ICD(&amp;I)</source>
        <translation>导入ICD(&amp;I)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation>导入ICD文件</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>CheckSchema</source>
        <translation>Schema检验</translation>
    </message>
    <message>
        <source>Schema</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>schema check</source>
        <translation>Schema 检验</translation>
    </message>
    <message>
        <source>CheckSemantic</source>
        <translation>语义检验</translation>
    </message>
    <message>
        <source>Semantic</source>
        <translation>语义</translation>
    </message>
    <message>
        <source>semantic check</source>
        <translation>语义检验</translation>
    </message>
    <message>
        <source>CheckTemplate</source>
        <translation>模板检验</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>template check</source>
        <translation>数据类型模板检验</translation>
    </message>
    <message>
        <source>Setting(&amp;S)...</source>
        <translation>设置(&amp;S)...</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Feedback(&amp;E)</source>
        <translation>意见反馈(&amp;E)</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Update(&amp;U)</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>XmlWizard</name>
    <message>
        <source>XmlWizard</source>
        <translation>导入向导</translation>
    </message>
    <message>
        <source>Import ICD file Wizard</source>
        <translation>导入ICD文件向导</translation>
    </message>
    <message>
        <source>Import ICD file, not found SCD DataTypeTemplates.</source>
        <translation>导入 ICD 文件，未找到 SCD 的 DataTypeTemplates。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert LNodeType = %1.</source>
        <translation>修改记录：导入 ICD 文件，插入 LNodeType = %1。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace LNodeType = %1.</source>
        <translation>修改记录：导入 ICD 文件，替换 LNodeType = %1。</translation>
    </message>
    <message>
        <source>Import ICD file, replace LNodeType %1 failed.</source>
        <translation>导入 ICD 文件，替换 LNodeType %1 失败。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert DOType = %1.</source>
        <translation>修改记录：导入 ICD 文件，插入 DOType = %1。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace DOType = %1.</source>
        <translation>修改记录：导入 ICD 文件，替换 DOType = %1。</translation>
    </message>
    <message>
        <source>Import ICD file, replace DOType %1 failed.</source>
        <translation>导入 ICD 文件，替换 DOType %1 失败。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert DAType = %1.</source>
        <translation>修改记录：导入 ICD 文件，插入 DAType = %1。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace DAType = %1.</source>
        <translation>修改记录：导入 ICD 文件，替换 DAType = %1。</translation>
    </message>
    <message>
        <source>Import ICD file, replace DAType %1 failed.</source>
        <translation>导入 ICD 文件，替换 DAType %1 失败。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert EnumType = %1.</source>
        <translation>修改记录：导入 ICD 文件，插入 EnumType = %1。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace EnumType = %1.</source>
        <translation>修改记录：导入 ICD 文件，替换 EnumType = %1。</translation>
    </message>
    <message>
        <source>Import ICD file, replace EnumType %1 failed.</source>
        <translation>导入 ICD 文件，替换 EnumType %1 失败。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, add prefix LNodeType = %1.</source>
        <translation>修改记录：导入 ICD 文件，添加带前缀的 LNodeType = %1。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, add IED = %1 - %2.</source>
        <translation>修改记录：导入 ICD 文件，添加 IED = %1 - %2。</translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, rename IED's references to itself from %1 to %2: %3.</source>
        <translation>修改记录：导入 ICD 文件，将 IED 对自身的引用从 %1 重命名为 %2：%3 处。</translation>
    </message>
</context>
<context>
    <name>XmlWizardCheck</name>
    <message>
        <source>XmlWizardCheck</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Inspect</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>To load the file to XML,semantics,schema checking.</source>
        <translation>对加载的文件进行XML、语义、Schema检查。</translation>
    </message>
</context>
<context>
    <name>XmlWizardConnectedAPS</name>
    <message>
        <source>XmlWizardConnectedAPS</source>
        <translation>访问点</translation>
    </message>
    <message>
        <source>AccessPoint - </source>
        <translation>访问点 - </translation>
    </message>
    <message>
        <source>For ICD file access point in the configuration.</source>
        <translation>配置ICD文件的访问点。</translation>
    </message>
    <message>
        <source>Tips:click on the header selection/all don't choose</source>
        <translation>提示：点击表头全选/全不选</translation>
    </message>
    <message>
        <source>SubNetwork</source>
        <translation>子网</translation>
    </message>
    <message>
        <source>A Network</source>
        <translation>A网</translation>
    </message>
    <message>
        <source>SubNetwork:</source>
        <translation>子网：</translation>
    </message>
    <message>
        <source>IPAddress:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>NetMask:  </source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>GateWay:  </source>
        <translation>网关：  </translation>
    </message>
    <message>
        <source>B Network</source>
        <translation>B网</translation>
    </message>
    <message>
        <source>state</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>cbName</source>
        <translation>cbName</translation>
    </message>
    <message>
        <source>ldInst</source>
        <translation>ldInst</translation>
    </message>
    <message>
        <source>SubNetwork(A)</source>
        <translation>子网(A)</translation>
    </message>
    <message>
        <source>MAC-Address(A)</source>
        <translation>MAC地址(A)</translation>
    </message>
    <message>
        <source>SubNetwork(B)</source>
        <translation>子网(B)</translation>
    </message>
    <message>
        <source>MAC-Address(B)</source>
        <translation>MAC地址(B)</translation>
    </message>
</context>
<context>
    <name>XmlWizardDataTypeTemplates</name>
    <message>
        <source>XmlWizardDataTypeTemplates</source>
        <translation>数据类型模板</translation>
    </message>
    <message>
        <source>Revise - DataTypeTemplates</source>
        <translation>修订 - 数据类型模板</translation>
    </message>
    <message>
        <source>Compare in the ICD DataTypeTemplates in the content and SCD, found that do not agree to revise.</source>
        <translation>比较 ICD 与 SCD 的数据类型模板内容，对不一致之处进行修订。</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Tips:click on the header selection/all don't choose</source>
        <translation>提示：点击表头全选/全不选</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>id name</source>
        <translation>id 名称</translation>
    </message>
    <message>
        <source>ignore icd</source>
        <translation>忽略 ICD</translation>
    </message>
    <message>
        <source>replace scd</source>
        <translation>替换 SCD</translation>
    </message>
    <message>
        <source>prefix</source>
        <translation>前缀</translation>
    </message>
    <message>
        <source>prefix name</source>
        <translation>前缀名称</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Not found different type.</source>
        <translation>未发现不同的类型。</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Not found the selected prefix.</source>
        <translation>未找到勾选前缀的行。</translation>
    </message>
    <message>
        <source>Please select operation of the %1.</source>
        <translation>请选择 %1 的操作。</translation>
    </message>
    <message>
        <source>Please enter prefix name of the %1.</source>
        <translation>请输入 %1 的前缀名称。</translation>
    </message>
    <message>
        <source>The id %1 already exists, Please enter another prefix.</source>
        <translation>id %1 已存在，请输入其他前缀。</translation>
    </message>
</context>
<context>
    <name>XmlWizardFinish</name>
    <message>
        <source>XmlWizardFinish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Import ICD file process information, please confirm after finish ICD file import work.</source>
        <translation>导入 ICD 文件的处理信息，请确认后完成 ICD 文件导入工作。</translation>
    </message>
    <message>
        <source>Add ConnectedAP = %1 - %2.</source>
        <translation>添加 ConnectedAP = %1 - %2。</translation>
    </message>
    <message>
        <source>Rename the IED's references to itself from %1 to %2: %3.</source>
        <translation>将 IED 对自身的引用从 %1 重命名为 %2：%3 处。</translation>
    </message>
    <message>
        <source>insert:  %1</source>
        <translation>插入：  %1</translation>
    </message>
    <message>
        <source>ignore:  %1</source>
        <translation>忽略：  %1</translation>
    </message>
    <message>
        <source>replace: %1</source>
        <translation>替换： %1</translation>
    </message>
    <message>
        <source>prefix:  %1 to %2</source>
        <translation>前缀：  %1 改为 %2</translation>
    </message>
</context>
<context>
    <name>XmlWizardLoad</name>
    <message>
        <source>XmlWizardLoad</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Specify will load of ICD,CID,XML documents and information.</source>
        <translation>指定要加载的ICD、CID、XML文件及信息。</translation>
    </message>
    <message>
        <source>Input IED name :</source>
        <translation>输入IED名称：</translation>
    </message>
    <message>
        <source>example: PM2201</source>
        <translation>例如：PM2201</translation>
    </message>
    <message>
        <source>Input IED desc :</source>
        <translation>输入IED描述：</translation>
    </message>
    <message>
        <source>example: 220kV #1 line protective device</source>
        <translation>例如：220kV #1 线路保护装置</translation>
    </message>
    <message>
        <source>Load file name :</source>
        <translation>加载文件名：</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <source>ICD files(*.icd);;All files(*.*)</source>
        <translation>ICD文件(*.icd);;所有文件(*.*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>IED name can't be empty.</source>
        <translation>IED名称不能为空。</translation>
    </message>
    <message>
        <source>IED name %1 already exist, Please input again.</source>
        <translation>IED名称 %1 已存在，请重新输入。</translation>
    </message>
    <message>
        <source>Load file %1 failed.</source>
        <translation>加载文件 %1 失败。</translation>
    </message>
    <message>
        <source>Please wait, SCL file parsing ......</source>
        <translation>请稍候，正在解析SCL文件 ......</translation>
    </message>
</context>
<context>
    <name>attribute</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
</context>
<context>
    <name>sclAddress</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
</context>
<context>
    <name>sclCommunication</name>
    <message>
        <source> Yellow is required </source>
        <translation>黄色为必需项</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclDataSet</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclFcda</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclGSE</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
</context>
<context>
    <name>sclGSEControl</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclHistory</name>
    <message>
        <source> Yellow is required </source>
        <translation>黄色为必需项</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclIed</name>
    <message>
        <source> Yellow is required </source>
        <translation>黄色为必需项</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclInputs</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclLog</name>
    <message>
        <source>Debug</source>
        <translation>调试</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>严重</translation>
    </message>
    <message>
        <source>Fatal</source>
        <translation>致命</translation>
    </message>
</context>
<context>
    <name>sclLogControl</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclLogicNode</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclReportControl</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclRptEnabled</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclSMV</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
</context>
<context>
    <name>sclSMVControl</name>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>sclSubNetwork</name>
    <message>
        <source> Yellow is required </source>
        <translation>黄色为必需项</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation>此项为必需项，数据不能为空。</translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation>Varnel SCL配置工具</translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation>删除此项，是否继续？</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>放弃</translation>
    </message>
</context>
</TS>